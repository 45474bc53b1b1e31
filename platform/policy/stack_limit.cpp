#include "platform/policy/stack_limit.h"

#include <sys/resource.h>

#include <string>

MaybeWindowFailure stackLimitProblem() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return {};
  const rlim_t kiB = limit.rlim_cur / 1024;
  if (kiB >= glStackNeedKiB) return {};
  return windowFailure(WindowFailureKind::outOfResources, "the stack limit (ulimit -s) is " + std::to_string(kiB) +
                                                              " KiB, below the " + std::to_string(glStackNeedKiB) +
                                                              " KiB the GL needs to draw");
}
