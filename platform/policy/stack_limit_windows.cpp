// On Windows a thread's stack is as large as the program's header reserves
// (2 MiB for the main thread of a MinGW program); there is no limit of the
// user's to lower it.
#include "platform/policy/stack_limit.h"

#include <string>

#include "platform/windows_api.h"

MaybeWindowFailure stackLimitProblem() {
  ULONG_PTR lowest = 0, highest = 0;
  GetCurrentThreadStackLimits(&lowest, &highest);
  const ULONG_PTR kiB = (highest - lowest) / 1024;
  if (highest <= lowest || kiB >= glStackNeedKiB) return {};
  return windowFailure(WindowFailureKind::outOfResources, "the thread's stack is " + std::to_string(kiB) +
                                                              " KiB, below the " + std::to_string(glStackNeedKiB) +
                                                              " KiB the GL needs to draw");
}
