/*
 * Fills a library's table with calls that return zero or null, except that createContext gives a
 * non-null address, so a context from here passes a null test.
 */
#include "platform/tinygl/do_nothing_library.h"

#include "platform/libraries/library.h"
#include "platform/tinygl/do_nothing.h"

namespace {

// Any address will do: the calls never look at it.
char contextStandIn;

GlContext createContext(Library*) { return reinterpret_cast<GlContext>(&contextStandIn); }
void destroyContext(GlContext) {}

constexpr TinyglFunctions doNothingFunctions = {&createContext, &destroyContext,
                                                TINYGL_DO_NOTHING_OPERATIONS};

constexpr LibraryHeader doNothingHeader = {libraryMagic, tinyglLibraryName, tinyglInterfaceVersion,
                                           &doNothingFunctions};

}  // namespace

// Every caller gets the same static object, which is not theirs to free.
Library* doNothingLibrary() {
  static Library library = {&doNothingHeader, nullptr};
  return &library;
}
