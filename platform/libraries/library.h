// Shared libraries opened by name and minimum version.
//
// A library is a loadable module that exports one entry point,
// plenaraLibraryHeader, describing itself. OpenLibrary looks for the module
// only in the folders that belong to the running executable: libs/ beside
// it, then, when the executable's folder is named bin, the installed library
// folder bin/../lib/plenara/.
//
// It loads only what nobody else could have put there: the file must be a
// regular file, and it and every folder above it owned by root or by the
// user running the program and writable by nobody else (a folder writable
// by others, such as /tmp, only when it is sticky). The file is opened once,
// checked through that descriptor, and that same file is loaded, into the
// program itself (platform/libraries/guarded_load.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// What the last OpenLibrary looked at, for a message when it gave null.
struct LibrarySearch {
  std::string folders;  // the folders to search, "A or B"; empty when the program's folder is unknown
  std::vector<std::string> emptyFolders;  // searched in order, with nothing of the name in them
  std::string folder;   // the folder whose search took or refused a file
  std::string path;     // the file it took or refused, or the folder above it that it refused
  std::string reason;   // why it was refused; empty when it was taken or none was there
};
const LibrarySearch& lastLibrarySearch();

// The line, ending in a newline, that says the search found no usable
// library because of `reason`: the program's own words for a refusal.
using UnusableLibraryLine = std::string (*)(const LibrarySearch& search, const std::string& reason);

// The library `name`, version `version` or later; null, quietly, when it is
// missing, is no such library, is older, or is refused. A name that is not
// a plain file name is refused before anything is opened. A module refused
// once it was loaded stays loaded until the program ends: its code may
// still be running.
//
// A module's own code runs as it is loaded. When that code crashes, calls
// exit or never returns, OpenLibrary ends the program itself, with status
// 20 and the line `lineFor` made for it before the code ran (without
// `lineFor`, the file's path and what happened).
Library* OpenLibrary(const char* name, int version, UnusableLibraryLine lineFor = nullptr);
// Unloads a library the program has done with.
void CloseLibrary(Library* library);
// Lets go of a library the program refuses without unloading it: the
// module stays loaded until the program ends, since its code may still run.
void ForgetLibrary(Library* library);
