// Loadable modules that look like libraries and are not, each built with
// one of DATA_ENTRY, GARBAGE_NAME, UNDEFINED_SYMBOL or HANGS:
//   DATA_ENTRY        the entry point's name on an array of ints
//   GARBAGE_NAME      a header whose name points nowhere
//   UNDEFINED_SYMBOL  a function the loader cannot find
//   HANGS             a constructor that never returns
#include <unistd.h>

#include "platform/library.h"

#if defined(DATA_ENTRY)
extern "C" [[gnu::visibility("default")]] const int plenaraLibraryHeader[4] = {1, 2, 3, 4};
#elif defined(GARBAGE_NAME)
namespace {
const LibraryHeader header = {libraryMagic, reinterpret_cast<const char*>(0x10), 99, &header};
}
extern "C" [[gnu::visibility("default")]] const LibraryHeader* plenaraLibraryHeader() { return &header; }
#elif defined(UNDEFINED_SYMBOL)
extern "C" int plenaraFunctionNobodyDefines();
extern "C" [[gnu::visibility("default")]] const LibraryHeader* plenaraLibraryHeader() {
  static const LibraryHeader header = {libraryMagic, "tinygl.library", plenaraFunctionNobodyDefines(), &header};
  return &header;
}
#elif defined(HANGS)
[[gnu::constructor]] void neverReturn() {
  for (;;) pause();
}
extern "C" [[gnu::visibility("default")]] const LibraryHeader* plenaraLibraryHeader() { return nullptr; }
#endif
