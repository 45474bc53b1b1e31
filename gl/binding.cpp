#include "gl/binding.h"

#include <cstdio>
#include <string>

#include "platform/tinygl/do_nothing.h"

namespace {

// Answers every operation with nothing: zero, null, no effect.
constexpr TinyglFunctions inertFunctions = {nullptr, nullptr, TINYGL_DO_NOTHING_OPERATIONS};

const TinyglFunctions* functionsOf(Library* library) {
  return static_cast<const TinyglFunctions*>(library->header->interface);
}

// One line on why the program cannot start, ending with the reason when
// the search found one.
void reportUnusableLibrary(const LibrarySearch& search, const std::string& reason) {
  std::string where = search.folders.empty() ? "the program's folders" : search.folders;
  if (!reason.empty()) where += ": " + (search.path.empty() ? reason : search.path + ": " + reason);
  std::fprintf(stderr, "plenara: no usable %s (version %d or later) in %s\n", tinyglLibraryName,
               glLibraryMinimumVersion, where.c_str());
}

}  // namespace

Library* glLibrary = nullptr;
GlContext glContext = nullptr;
const TinyglFunctions* glFunctions = &inertFunctions;

void useGlLibrary(Library* library) {
  const TinyglFunctions* functions = functionsOf(library);
  glContext = functions->createGlContext(library);
  glFunctions = glContext != nullptr ? functions : &inertFunctions;
}

int openGlLibrary() {
  Library* library = OpenLibrary(tinyglLibraryName, glLibraryMinimumVersion);
  if (library == nullptr) {
    reportUnusableLibrary(lastLibrarySearch(), lastLibrarySearch().reason);
    return 1;
  }
  if (!hasEveryOperation(*functionsOf(library))) {
    reportUnusableLibrary(lastLibrarySearch(), "its table of operations has empty entries");
    CloseLibrary(library);
    return 1;
  }
  glLibrary = library;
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
