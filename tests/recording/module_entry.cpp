// The recording library as a loadable tinygl.library, for runs of the real
// program without a display. The script of its window and the log file come
// from two environment variables of the test that starts the program:
//   TINYGL_RECORDING_SCRIPT  the script of the window's events (scripted_events.h),
//                            and geometry=off (no drawn geometry kept) and
//                            compiled=unlogged (calls compiled into lists
//                            left out of the log)
//   TINYGL_RECORDING_LOG     the file each call is written to, one a line
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/tinygl/module_entry.h"
#include "tests/recording/recording_library.h"

namespace {

std::FILE* moduleLog = nullptr;

void readScript() {
  // The module keeps no calls in memory: the log is what a test reads.
  nextRecordingOptions.keepCalls = false;
  nextScript = readScriptedRun(std::getenv("TINYGL_RECORDING_SCRIPT"));
  for (const std::string& word : nextScript.otherWords) {
    if (word == "geometry=off") nextRecordingOptions.keepPrimitives = false;
    if (word == "compiled=unlogged") nextRecordingOptions.logCompiled = false;
  }
}

GlContext createLoggedContext(Library* library);
void destroyLoggedContext(GlContext context);

TinyglFunctions moduleFunctions;

const TinyglFunctions& recordingFunctions() {
  return *static_cast<const TinyglFunctions*>(recordingLibraryHeader.interface);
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
#ifdef RECORDING_MODULE_WITHOUT_ONE_OPERATION
  moduleFunctions.glFlush = nullptr;  // one hole among the operations, one that start-up calls
#endif
}

[[gnu::destructor]] void closeModuleLog() {
  if (moduleLog == nullptr) return;
  std::fprintf(moduleLog, "unloaded\n");
  std::fclose(moduleLog);
  moduleLog = nullptr;
}

}  // namespace

// One version too old, for the test of a library the program must refuse.
#ifdef RECORDING_MODULE_TOO_OLD
TINYGL_MODULE_ENTRY_OF_VERSION(moduleFunctions, tinyglInterfaceVersion - 1)
#else
TINYGL_MODULE_ENTRY(moduleFunctions)
#endif
