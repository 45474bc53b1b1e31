// Shared libraries opened by name and minimum version.
//
// A library is a loadable module that exports one entry point,
// plenaraLibraryHeader, describing itself. OpenLibrary looks for the module
// only in the folders that belong to the running executable: libs/ beside
// it, then the installed library folder <prefix>/lib/plenara/.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t libraryMagic = 0x504C4E41;  // "PLNA"

struct LibraryHeader {
  std::uint32_t magic;
  const char* name;
  int version;
  const void* interface;  // the library's own table of operations
};

// The entry point every library module exports.
extern "C" {
using LibraryEntryPoint = const LibraryHeader* (*)();
}
#define PLATFORM_LIBRARY_ENTRY_POINT "plenaraLibraryHeader"

struct Library {
  const LibraryHeader* header;
  void* moduleHandle;  // null for a library linked into the program
};

// The library `name`, version `version` or later; null, quietly, when it is
// missing, is no such library, or is older.
Library* OpenLibrary(const char* name, int version);
void CloseLibrary(Library* library);
