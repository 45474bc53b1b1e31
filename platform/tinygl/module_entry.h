// The entry point every tinygl.library module exports, written once: the
// header that describes the module by its table of operations.
#pragma once

#include "platform/libraries/library.h"
#include "platform/tinygl/tinygl.h"

// A module of the interface version this header describes, whose
// operations are the TinyglFunctions `functions` (of static storage).
#define TINYGL_MODULE_ENTRY(functions) TINYGL_MODULE_ENTRY_OF_VERSION(functions, tinyglInterfaceVersion)

// The one name a module exports: by its visibility in an ELF module, where
// every other name is hidden; in a DLL by dllexport, which exports the
// marked names alone.
#ifdef _WIN32
#define TINYGL_MODULE_EXPORT __declspec(dllexport)
#else
#define TINYGL_MODULE_EXPORT [[gnu::visibility("default")]]
#endif

#define TINYGL_MODULE_ENTRY_OF_VERSION(functions, version)                                  \
  extern "C" TINYGL_MODULE_EXPORT const LibraryHeader* plenaraLibraryHeader() {            \
    static constexpr LibraryHeader header = {libraryMagic, tinyglLibraryName, (version),    \
                                             &(functions)};                                  \
    return &header;                                                                          \
  }
