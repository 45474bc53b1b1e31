// The runtime's start-up and exit hooks.
//
// A start-up hook runs before main; hooks run in ascending order of
// priority, and one that returns non-zero stops the start: no further
// start-up hook runs, main does not run, the exit hooks run and the program
// ends with status 20.
//
// Exit hooks run once, however the program ends through exit() or a return
// from main, in descending order of priority: the hook with the most negative
// priority runs last.
//
// Before any hook, the runtime opens /dev/null (NUL on Windows) on whichever
// of the standard descriptors 0, 1 and 2 is closed, and a write to a pipe
// that nobody reads fails instead of ending the program.
#pragma once

using StartupHook = int (*)();
using ExitHook = void (*)();

struct StartupHookEntry {
  int priority;
  StartupHook hook;
};

struct ExitHookEntry {
  int priority;
  ExitHook hook;
};

// The command line, as the C library hands it to the program's
// constructors (on Windows, as it hands it to main), for hooks that must see
// it before main: empty where the platform hands none (a web page).
struct CommandLine {
  int count = 0;
  char** arguments = nullptr;  // count of them, then null
};
const CommandLine& programCommandLine();

// Whether the standard descriptor `fd` (0, 1 or 2) was closed when the
// program started: /dev/null stands in for it, and takes whatever is
// written, so a program that must know its words were read asks here.
bool standardDescriptorWasClosed(int fd);

// Exit status of a program whose start-up hook failed.
inline constexpr int startupFailureStatus = 20;

// The linker gathers the entries of every linked object into one section, so
// a hook needs no registration code that would itself have to run first.
// ELF and wasm linkers name a section's bounds themselves; the Windows
// linker sorts the parts NAME$PART of a section by PART, and the entries go
// between the markers of parts $a and $z (runtime_start_windows.cpp).
#ifdef _WIN32
#define PLATFORM_HOOK_SECTION(table) #table "$m"
#else
#define PLATFORM_HOOK_SECTION(table) #table
#endif

#define PLATFORM_STARTUP_HOOK(function, priority)                                         \
  [[gnu::used, gnu::section(PLATFORM_HOOK_SECTION(plenara_startup_hooks))]] static const \
      StartupHookEntry function##StartupHookEntry = {(priority), (function)}

#define PLATFORM_EXIT_HOOK(function, priority)                                         \
  [[gnu::used, gnu::section(PLATFORM_HOOK_SECTION(plenara_exit_hooks))]] static const \
      ExitHookEntry function##ExitHookEntry = {(priority), (function)}
