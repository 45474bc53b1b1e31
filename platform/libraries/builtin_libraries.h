// Libraries linked into the program, for a platform with no files to load
// them from (the web build). OpenLibrary there opens them from this table
// by name and version, as the desktop opens a module from its folders, and
// checks each as it checks a module's header.
#pragma once

#include "platform/libraries/library.h"

struct BuiltinLibrary {
  const char* name;
  LibraryEntryPoint entry;
};

// The table: the program that links this kind of OpenLibrary defines it.
extern const BuiltinLibrary builtinLibraries[];
extern const int builtinLibraryCount;
