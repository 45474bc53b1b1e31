// OpenLibrary where the libraries are linked into the program: the same
// checks of the header as the desktop's (library_header.h), but no folders
// and no files.
#include <cstring>
#include <string>

#include "platform/libraries/builtin_libraries.h"
#include "platform/libraries/library_header.h"

namespace {

LibrarySearch& lastSearch() {
  static LibrarySearch search;
  return search;
}

}  // namespace

// Linked into the program, a library runs no code of its own as it opens:
// there is nothing for a line to say that the search could not.
Library* OpenLibrary(const char* name, int version, UnusableLibraryLine) {
  lastSearch() = {};
  lastSearch().folders = "the program's built-in libraries";
  if (name == nullptr) return nullptr;
  for (int i = 0; i < builtinLibraryCount; ++i) {
    const BuiltinLibrary& builtin = builtinLibraries[i];
    if (std::strcmp(builtin.name, name) != 0) continue;
    lastSearch().path = builtin.name;
    const LibraryHeader* header = builtin.entry != nullptr ? builtin.entry() : nullptr;
    lastSearch().reason = headerProblem(header, name, version);
    if (!lastSearch().reason.empty()) return nullptr;
    return new Library{header, nullptr};
  }
  lastSearch().emptyFolders.push_back(lastSearch().folders);
  return nullptr;
}

void CloseLibrary(Library* library) { delete library; }

void ForgetLibrary(Library* library) { delete library; }

const LibrarySearch& lastLibrarySearch() { return lastSearch(); }
