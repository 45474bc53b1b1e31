#include "gl/binding.h"

#include <cstdio>
#include <string>

#include "platform/policy/printable_text.h"
#include "platform/tinygl/do_nothing.h"

namespace {

// Answers every operation with nothing: zero, null, no effect.
constexpr TinyglFunctions inertFunctions = {nullptr, nullptr, TINYGL_DO_NOTHING_OPERATIONS};

const TinyglFunctions* functionsOf(Library* library) {
  return static_cast<const TinyglFunctions*>(library->header->interface);
}

// What was wrong at each place searched, in the order searched: "in A:
// nothing there; in B: B/file: why". The folders and the loader's words
// come from outside (where the program was put, what the file names).
std::string whatWasWrong(const LibrarySearch& search, const std::string& reason) {
  std::string places;
  const auto add = [&places](const std::string& place) { places += (places.empty() ? " " : "; ") + place; };
  for (const std::string& folder : search.emptyFolders) add("in " + printableText(folder) + ": nothing there");
  if (!reason.empty()) {
    const std::string& folder = search.folder.empty() ? search.folders : search.folder;
    const std::string what =
        search.path.empty() ? printableText(reason) : printableText(search.path) + ": " + printableText(reason);
    if (folder.empty()) return ": " + what;
    add("in " + printableText(folder) + ": " + what);
  }
  return places.empty() ? ": the program's folder is unknown" : places;
}

// One line on why the program cannot start; OpenLibrary writes it itself
// when the library's own code ends the program as it loads.
std::string unusableLibraryLine(const LibrarySearch& search, const std::string& reason) {
  return "plenara: no usable " + std::string(tinyglLibraryName) + " (version " +
         std::to_string(glLibraryMinimumVersion) + " or later)" + whatWasWrong(search, reason) + "\n";
}

void reportUnusableLibrary(const LibrarySearch& search, const std::string& reason) {
  std::fputs(unusableLibraryLine(search, reason).c_str(), stderr);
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
  Library* library = OpenLibrary(tinyglLibraryName, glLibraryMinimumVersion, unusableLibraryLine);
  if (library == nullptr) {
    reportUnusableLibrary(lastLibrarySearch(), lastLibrarySearch().reason);
    return 1;
  }
  if (!hasEveryOperation(*functionsOf(library))) {
    reportUnusableLibrary(lastLibrarySearch(), "its table of operations has empty entries");
    // Refused, it stays loaded until the program ends, as OpenLibrary keeps
    // a module it refuses: its code may still run.
    ForgetLibrary(library);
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
