// Checks a file before it is handed to the dynamic loader, which maps a
// shared object's segments as its headers describe them, faults when a
// truncated file ends before them, and reads the program headers onto its
// stack; and reads what the file defines as its entry point, before any of
// its code runs.
#pragma once

// The most program headers a module may have; real ones have about ten.
inline constexpr int maximumProgramHeaders = 128;

// True when the open file `fd` is an ELF shared object of this machine's
// class whose headers and loadable segments all lie within the file, and
// whose dynamic segment, if it has one, holds no relocation tables of a
// kind, size or content on which the loader would end the process itself.
bool isCompleteSharedObject(int fd);

// What the complete shared object in the open file `fd` defines under
// `name` for the loader to find. It is looked up as the loader looks it up:
// through the dynamic segment and its hash table, as the loaded file would
// have them in memory. Section headers play no part (the loader never reads
// them, and a file may have none). A table that lies outside the file's
// loadable segments defines nothing.
enum class DefinedSymbol { none, function, notAFunction };
DefinedSymbol definedSymbol(int fd, const char* name);
