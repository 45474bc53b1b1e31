// The entry point every tinygl.library module exports, written once: the
// header that describes the module by its table of operations.
#pragma once

#include "platform/libraries/library.h"
#include "platform/tinygl/tinygl.h"

// A module of the interface version this header describes, whose
// operations are the TinyglFunctions `functions` (of static storage).
#define TINYGL_MODULE_ENTRY(functions) TINYGL_MODULE_ENTRY_OF_VERSION(functions, tinyglInterfaceVersion)

#define TINYGL_MODULE_ENTRY_OF_VERSION(functions, version)                                  \
  extern "C" [[gnu::visibility("default")]] const LibraryHeader* plenaraLibraryHeader() {  \
    static constexpr LibraryHeader header = {libraryMagic, tinyglLibraryName, (version),    \
                                             &(functions)};                                  \
    return &header;                                                                          \
  }
