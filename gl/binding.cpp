#include "gl/binding.h"

#include "platform/tinygl/do_nothing.h"

namespace {

// Answers every operation with nothing: zero, null, no effect.
constexpr TinyGlFunctions inertFunctions = {nullptr, nullptr, TINYGL_DO_NOTHING_OPERATIONS};

const TinyGlFunctions* functionsOf(Library* library) {
  return static_cast<const TinyGlFunctions*>(library->header->interface);
}

}  // namespace

Library* glLibrary = nullptr;
GlContext glContext = nullptr;
const TinyGlFunctions* glFunctions = &inertFunctions;

void useGlLibrary(Library* library) {
  const TinyGlFunctions* functions = functionsOf(library);
  glContext = functions->createGlContext(library);
  glFunctions = glContext != nullptr ? functions : &inertFunctions;
}

int openGlLibrary() {
  glLibrary = OpenLibrary(tinyGlLibraryName, glLibraryMinimumVersion);
  if (glLibrary == nullptr) return 1;
  useGlLibrary(glLibrary);
  return 0;
}

void closeGlLibrary() {
  if (glLibrary == nullptr) return;
  if (glContext != nullptr) functionsOf(glLibrary)->destroyGlContext(glContext);
  glFunctions = &inertFunctions;
  glContext = nullptr;
  CloseLibrary(glLibrary);
  glLibrary = nullptr;
}
