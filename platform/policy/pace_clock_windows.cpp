#include "platform/policy/frame_pace.h"
#include "platform/policy/pace_clock.h"
#include "platform/windows_api.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

std::int64_t counterFrequency() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

// A timer of the pace's thread, made once: high-resolution where the system
// has them (Windows 10 1803 and later), which wake within a fraction of a
// millisecond; else an ordinary one, which wakes at the system's timer tick.
HANDLE paceTimer() {
  thread_local const HANDLE timer = [] {
    HANDLE made = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    return made != nullptr ? made : CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  }();
  return timer;
}

}  // namespace

// The performance counter: monotonic, and unaffected by changes of the
// system's time.
std::int64_t monotonicNow() {
  static const std::int64_t frequency = counterFrequency();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  const std::int64_t seconds = now.QuadPart / frequency;
  return seconds * nanosecondsPerSecond + (now.QuadPart % frequency) * nanosecondsPerSecond / frequency;
}

// The timer takes a time from now, in units of 100 ns, rounded up here so
// that the sleep never ends before the deadline; it may end later, and the
// pace measures when it did.
void sleepUntil(std::int64_t deadline) {
  const HANDLE timer = paceTimer();
  for (std::int64_t left = deadline - monotonicNow(); left > 0; left = deadline - monotonicNow()) {
    LARGE_INTEGER due;
    due.QuadPart = -((left + 99) / 100);
    if (timer == nullptr || !SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
      Sleep(static_cast<DWORD>((left + 999'999) / 1'000'000));
      continue;
    }
    WaitForSingleObject(timer, INFINITE);
  }
}
