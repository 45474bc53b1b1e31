// OpenLibrary where the libraries are linked into the program: the same
// checks as the desktop's (library.cpp) on the header, but no folders and
// no files.
#include <cstring>
#include <string>

#include "platform/builtin_libraries.h"

namespace {

// The record of the latest OpenLibrary call, made on first use and shared by OpenLibrary, which
// fills it, and lastLibrarySearch, which hands it out by reference.
LibrarySearch& lastSearch() {
  static LibrarySearch search;
  return search;
}

// Gives nullptr for a usable header. The version text points into detail, so the caller must keep
// detail alive and unchanged while it uses the result.
const char* headerProblem(const LibraryHeader* header, const char* name, int version, std::string& detail) {
  if (header == nullptr || header->magic != libraryMagic) return "not a library";
  if (header->name == nullptr || std::strcmp(header->name, name) != 0) return "another library";
  if (header->interface == nullptr) return "a library without operations";
  // A newer library passes: asked for 2, a header of version 3 is accepted and one of version 1
  // refused.
  if (header->version < version) {
    detail = "too old: version " + std::to_string(header->version);
    return detail.c_str();
  }
  return nullptr;
}

}  // namespace

Library* OpenLibrary(const char* name, int version) {
  lastSearch() = {};
  lastSearch().folders = "the program's built-in libraries";
  if (name == nullptr) return nullptr;
  for (int i = 0; i < builtinLibraryCount; ++i) {
    const BuiltinLibrary& builtin = builtinLibraries[i];
    if (std::strcmp(builtin.name, name) != 0) continue;
    lastSearch().path = builtin.name;
    std::string detail;
    // A null entry leaves header null, which headerProblem reports as "not a library".
    const LibraryHeader* header = builtin.entry != nullptr ? builtin.entry() : nullptr;
    if (const char* problem = headerProblem(header, name, version, detail)) {
      lastSearch().reason = problem;
      return nullptr;
    }
    return new Library{header, nullptr};
  }
  lastSearch().emptyFolders.push_back(lastSearch().folders);
  return nullptr;
}

void CloseLibrary(Library* library) { delete library; }

const LibrarySearch& lastLibrarySearch() { return lastSearch(); }
