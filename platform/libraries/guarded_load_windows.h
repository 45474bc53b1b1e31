// A DLL loaded into the program under a guard that lasts as long as the
// loading does: while the loader maps it and runs its code (TLS callbacks,
// DllMain), while its entry point is called and its header checked, and,
// when it is refused, while it is unloaded. Code of a damaged file that
// faults there (an access violation, an illegal instruction, a stack
// overflow, a division by zero ...) or has not returned after
// loadingTimeLimitSeconds ends the program with startupFailureStatus and
// the one line made for that case beforehand. The loader looks for the
// DLL's own dependencies only in its folder and in System32, never in the
// current folder or on PATH.
#pragma once

#include <functional>
#include <string>

#include "platform/libraries/library.h"

inline constexpr int loadingTimeLimitSeconds = 15;

struct GuardedDllLoad {
  void* module = nullptr;  // the DLL's HMODULE, when it was taken
  const LibraryHeader* header = nullptr;
  std::string problem;  // why it was refused; empty when it was taken
};

// Loads the DLL at the full path `path` and checks its header against
// library `name` of `version` or later. `lineFor` makes the line written
// when the loading ends the program, from what happened ("crashed while
// loading (access violation)").
GuardedDllLoad loadGuardedDll(const std::wstring& path, const char* name, int version,
                              const std::function<std::string(const std::string& what)>& lineFor);
