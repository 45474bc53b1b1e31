// Between the runtime's shared part (runtime.cpp) and the start of the
// platform it is built for (runtime_start_posix.cpp, runtime_start_windows.cpp):
// each platform's linker gathers the hook tables its own way, and its C
// library hands the program's constructors the command line its own way.
#pragma once

#include "platform/runtime/runtime.h"

template <typename Entry>
struct HookTable {
  const Entry* first = nullptr;  // the entries, from first up to, not including, last
  const Entry* last = nullptr;
};

// The entries the linker gathered from every linked object, in link order.
// An entry without a hook is a marker of the table's bounds, and is skipped.
HookTable<StartupHookEntry> linkedStartupHooks();
HookTable<ExitHookEntry> linkedExitHooks();

// Keeps the command line and runs the start-up hooks, from the platform's
// constructor that runs after the C++ runtime is ready and before main.
void startProgram(const CommandLine& commandLine);

// The platform's start found the standard descriptor `fd` closed, and put
// its null device in its place (standardDescriptorWasClosed).
void noteStandardDescriptorClosed(int fd);
