#include "bench/discard_library.h"

#include "platform/library.h"
#include "platform/tinygl/tinygl.h"

namespace {

template <typename Entry>
struct Discard;

template <typename Result, typename... Parameters>
struct Discard<Result (*)(GlContext, Parameters...)> {
  static Result call(GlContext, Parameters...) { return Result(); }
};

// Any address will do: the calls never look at it.
char contextStandIn;

GlContext createContext(Library*) { return reinterpret_cast<GlContext>(&contextStandIn); }
void destroyContext(GlContext) {}

const TinyGlFunctions discardingFunctions = {
    &createContext, &destroyContext,
#define DISCARD_ENTRY(result, name, parameters, arguments) \
  &Discard<decltype(TinyGlFunctions::name)>::call,
    TINYGL_OPERATIONS(DISCARD_ENTRY)
#undef DISCARD_ENTRY
};

const LibraryHeader discardingHeader = {libraryMagic, tinyGlLibraryName, tinyGlVersion,
                                        &discardingFunctions};

}  // namespace

Library* discardingLibrary() {
  static Library library = {&discardingHeader, nullptr};
  return &library;
}
