// The recording library as a loadable tinygl.library, for runs of the real
// program without a display. The scripted GLUT loop and the log file come
// from two environment variables of the test that starts the program:
//   TINYGL_RECORDING_SCRIPT  "size=WxH cycles=N key=CYCLE:CODE
//                             reshape=CYCLE:WxH window=fail geometry=off
//                             compiled=unlogged"
//   TINYGL_RECORDING_LOG     the file each call is written to, one a line
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/recording/recording_library.h"

#ifndef RECORDING_MODULE_VERSION
#define RECORDING_MODULE_VERSION 50
#endif

namespace {

std::FILE* moduleLog = nullptr;

void applyScriptWord(const std::string& word) {
  int a = 0, b = 0, c = 0;
  if (std::sscanf(word.c_str(), "size=%dx%d", &a, &b) == 2) {
    nextGlutScript.width = a;
    nextGlutScript.height = b;
  } else if (std::sscanf(word.c_str(), "cycles=%d", &a) == 1) {
    nextGlutScript.cycles = a;
  } else if (std::sscanf(word.c_str(), "key=%d:%d", &a, &b) == 2) {
    nextGlutScript.keys.push_back({a, static_cast<unsigned char>(b)});
  } else if (std::sscanf(word.c_str(), "reshape=%d:%dx%d", &a, &b, &c) == 3) {
    nextGlutScript.reshapes.push_back({a, b, c});
  } else if (word == "window=fail") {
    nextGlutScript.windowFails = true;
  } else if (word == "geometry=off") {
    nextRecordingOptions.keepPrimitives = false;
  } else if (word == "compiled=unlogged") {
    nextRecordingOptions.logCompiled = false;
  }
}

void readScript() {
  // The module keeps no calls in memory: the log is what a test reads.
  nextRecordingOptions.keepCalls = false;
  const char* script = std::getenv("TINYGL_RECORDING_SCRIPT");
  if (script == nullptr) return;
  std::string words = script;
  std::size_t start = 0;
  while (start < words.size()) {
    std::size_t end = words.find(' ', start);
    if (end == std::string::npos) end = words.size();
    if (end > start) applyScriptWord(words.substr(start, end - start));
    start = end + 1;
  }
}

GlContext createLoggedContext(Library* library);
void destroyLoggedContext(GlContext context);

TinyGlFunctions moduleFunctions;

const LibraryHeader moduleHeader = {libraryMagic, tinyGlLibraryName,
                                    RECORDING_MODULE_VERSION, &moduleFunctions};

const TinyGlFunctions& recordingFunctions() {
  return *static_cast<const TinyGlFunctions*>(recordingLibraryHeader.interface);
}

GlContext createLoggedContext(Library* library) {
  readScript();
  GlContext context = recordingFunctions().createGlContext(library);
  if (context != nullptr) {
    context->log = moduleLog;
    if (moduleLog != nullptr) std::fprintf(moduleLog, "createGlContext\n");
  }
  return context;
}

void destroyLoggedContext(GlContext context) {
  recordingFunctions().destroyGlContext(context);
  if (moduleLog != nullptr) std::fflush(moduleLog);
}

[[gnu::constructor]] void openModuleLog() {
  const char* path = std::getenv("TINYGL_RECORDING_LOG");
  if (path != nullptr) moduleLog = std::fopen(path, "w");
  if (moduleLog != nullptr) std::fprintf(moduleLog, "loaded\n");
  moduleFunctions = recordingFunctions();
  moduleFunctions.createGlContext = &createLoggedContext;
  moduleFunctions.destroyGlContext = &destroyLoggedContext;
#ifdef RECORDING_MODULE_WITHOUT_CONTEXT_ENTRY
  moduleFunctions.createGlContext = nullptr;  // a table with a hole
#endif
}

[[gnu::destructor]] void closeModuleLog() {
  if (moduleLog == nullptr) return;
  std::fprintf(moduleLog, "unloaded\n");
  std::fclose(moduleLog);
  moduleLog = nullptr;
}

}  // namespace

extern "C" [[gnu::visibility("default")]] const LibraryHeader* plenaraLibraryHeader() {
  return &moduleHeader;
}
