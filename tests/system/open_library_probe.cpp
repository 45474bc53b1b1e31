// Opens each library named on the command line the way the program opens
// its own, from the folders of this executable, and prints one line each:
// "NAME: opened" or "NAME: refused: REASON".
#include <cstdio>

#include "platform/libraries/library.h"
#include "platform/tinygl/tinygl.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    Library* library = OpenLibrary(argv[i], tinyglInterfaceVersion);
    if (library != nullptr) {
      std::printf("%s: opened\n", argv[i]);
      CloseLibrary(library);
    } else {
      std::printf("%s: refused: %s\n", argv[i], lastLibrarySearch().reason.c_str());
    }
  }
  return 0;
}
