// Checks a file before it is handed to the dynamic loader, which maps a
// shared object's segments as its headers describe them and faults when a
// truncated file ends before them.
#pragma once

#include <string>

// True when the file is an ELF shared object whose headers and loadable
// segments all lie within the file.
bool isCompleteSharedObject(const std::string& path);
