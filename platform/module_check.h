// Checks a file before it is handed to the dynamic loader, which maps a
// shared object's segments as its headers describe them, faults when a
// truncated file ends before them, and reads the program headers onto its
// stack.
#pragma once

// The most program headers a module may have; real ones have about ten.
inline constexpr int maximumProgramHeaders = 128;

// True when the open file `fd` is an ELF shared object of this machine's
// class whose headers and loadable segments all lie within the file.
bool isCompleteSharedObject(int fd);
