// A library module loaded into the program under a guard that lasts as
// long as the loading does: while the dynamic loader maps the module and
// runs its constructors, while its entry point is called and while its
// header is checked. Code of a damaged file that crashes there (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT or SIGTRAP), calls exit, or has not
// returned after loadingTimeLimitSeconds ends the program with
// startupFailureStatus and the one line made for that case beforehand.
// The time limit is a thread of the program's own, which the library's
// code cannot switch off by ignoring or blocking a signal; only where no
// thread can be made is it a timer's SIGALRM. Afterwards the actions of
// those signals, the signal mask and the alternate signal stack are as they
// were before.
//
// A module refused after it was mapped stays loaded until the program
// ends, as every library does: its code may still run (a thread its
// constructor started), and unloading it would pull that code away from
// under it.
#pragma once

#include <functional>
#include <string>

#include "platform/libraries/library.h"

inline constexpr int loadingTimeLimitSeconds = 15;

struct GuardedLoad {
  void* module = nullptr;  // the module's handle, when it was loaded (also when it was refused)
  const LibraryHeader* header = nullptr;
  std::string problem;  // why it was refused; empty when it was taken
};

// Loads the module the open file `fd` refers to and checks its header
// against library `name` of `version` or later. `lineFor` makes the line
// written when the loading ends the program, from what happened
// ("crashed while loading (Segmentation fault)").
GuardedLoad loadGuarded(int fd, const char* name, int version,
                        const std::function<std::string(const std::string& what)>& lineFor);
