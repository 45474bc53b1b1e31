/*
 * Builds a library in static storage whose function table does nothing and whose context is a
 * dummy address.
 */
#include "bench/discard_library.h"

#include "platform/library.h"
#include "platform/tinygl/do_nothing.h"

namespace {

// Any address will do: the calls never look at it.
char contextStandIn;

GlContext createContext(Library*) { return reinterpret_cast<GlContext>(&contextStandIn); }
void destroyContext(GlContext) {}

const TinyGlFunctions discardingFunctions = {&createContext, &destroyContext,
                                             TINYGL_DO_NOTHING_OPERATIONS};

const LibraryHeader discardingHeader = {libraryMagic, tinyGlLibraryName, tinyGlVersion,
                                        &discardingFunctions};

}  // namespace

Library* discardingLibrary() {
  // Every call returns this same object, so callers must not free it.
  static Library library = {&discardingHeader, nullptr};
  return &library;
}
