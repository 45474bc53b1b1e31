#include "platform/policy/address_space_limit.h"

#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/policy/printable_text.h"

namespace {

constexpr std::uint64_t mebibyte = 1024 * 1024;
constexpr const char* drawingThreadsVariable = "LP_NUM_THREADS";

// A new thread's stack and guard, as the C library gives them by default
// (from the stack limit at the program's start).
std::uint64_t threadStackBytes() {
  pthread_attr_t defaults;
  std::size_t stack = 8 * mebibyte;
  std::size_t guard = 0;
  if (pthread_getattr_default_np(&defaults) == 0) {
    pthread_attr_getstacksize(&defaults, &stack);
    pthread_attr_getguardsize(&defaults, &guard);
    pthread_attr_destroy(&defaults);
  }
  return stack + guard;
}

// The drawing threads Mesa starts without LP_NUM_THREADS: one for each
// processor the program may run on, none where there is only one.
int defaultDrawingThreads() {
  cpu_set_t processors;
  const int count = sched_getaffinity(0, sizeof processors, &processors) == 0 ? CPU_COUNT(&processors) : 1;
  return count > 1 ? std::min(count, glMostDrawingThreads) : 0;
}

// LP_NUM_THREADS read as Mesa reads it: a number in C's notation, the
// default where it holds no digits, and at most glMostDrawingThreads (a
// negative one wraps to more).
int drawingThreadsOf(const char* value) {
  char* end = nullptr;
  const long long number = std::strtoll(value, &end, 0);
  if (end == value) return defaultDrawingThreads();
  return number < 0 || number > glMostDrawingThreads ? glMostDrawingThreads : static_cast<int>(number);
}

struct Need {
  std::uint64_t perThread;  // bytes
  std::uint64_t base;       // bytes, with the helper threads

  std::uint64_t forThreads(int drawingThreads) const {
    return base + static_cast<std::uint64_t>(threadsPerDrawingThread * drawingThreads) * perThread;
  }
};

// What the GL reserves with an arena for each thread, and with one arena
// for all.
Need withArenas(std::uint64_t stack) {
  const std::uint64_t perThread = stack + mallocArenaMiB * mebibyte;
  return {perThread, (glBaseNeedMiB + mallocArenaMiB) * mebibyte + glHelperThreads * perThread};
}

Need withOneArena(std::uint64_t stack) { return {stack, glBaseNeedMiB * mebibyte + glHelperThreads * stack}; }

// The most drawing threads, up to `wanted`, whose need fits in `limit`;
// -1 when not even drawing on the program's thread alone does.
int drawingThreadsWithin(std::uint64_t limit, const Need& need, int wanted) {
  if (limit < need.forThreads(0)) return -1;
  const std::uint64_t room = (limit - need.forThreads(0)) / (threadsPerDrawingThread * need.perThread);
  return static_cast<int>(std::min<std::uint64_t>(room, static_cast<std::uint64_t>(wanted)));
}

WindowFailure tooLittleAddressSpace(std::uint64_t limit, std::uint64_t need, const char* setThreads) {
  std::string text = "the address-space limit (ulimit -v) is " + std::to_string(limit / mebibyte) +
                     " MiB, below the " + std::to_string((need + mebibyte - 1) / mebibyte) + " MiB the GL needs to draw";
  if (setThreads != nullptr) text += std::string(" with ") + drawingThreadsVariable + "=" + printableText(setThreads);
  return windowFailure(WindowFailureKind::outOfResources, text);
}

}  // namespace

MaybeWindowFailure fitGlToAddressSpaceLimit() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return {};
  const std::uint64_t bytes = limit.rlim_cur;
  const std::uint64_t stack = threadStackBytes();
  const char* setThreads = std::getenv(drawingThreadsVariable);
  const int wanted = setThreads != nullptr ? drawingThreadsOf(setThreads) : defaultDrawingThreads();
  if (bytes >= withArenas(stack).forThreads(wanted)) return {};

  mallopt(M_ARENA_MAX, 1);
  const Need need = withOneArena(stack);
  const int fitting = drawingThreadsWithin(bytes, need, wanted);
  if (fitting == wanted) return {};
  if (fitting < 0 || setThreads != nullptr)
    return tooLittleAddressSpace(bytes, need.forThreads(setThreads != nullptr ? wanted : 0), setThreads);
  setenv(drawingThreadsVariable, std::to_string(fitting).c_str(), 1);
  return {};
}
