// A window system with no display at all, for the policy's rules: primitives
// only, as every window system's. Each takeEvents gives the next of the
// turns a test set out, then a close; the primitives note what the policy
// asked of them.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/policy/window_system.h"

struct NullWindow {
  // What the test sets out.
  std::deque<WindowEvents> turns;  // what each takeEvents gives, then a close
  std::vector<std::int64_t> callbackTimes;  // FramePacing::atCallbacks: the moments of its callbacks
  MaybeWindowFailure connectFailure;
  MaybeWindowFailure windowFailure;
  bool ready = true;
  // What the policy asked of it.
  std::vector<bool> waits;          // each takeEvents', whether it was to wait
  std::vector<std::int64_t> swaps;  // when each swap came, on the pace's clock
  bool fullScreen = false;          // its own state, as a window manager's
  int toggles = 0;
  int largestWidth = 0, largestHeight = 0;
  bool dispatching = false;  // inside takeEvents, as in a toolkit's dispatch
  int statesMade = 0;
  int statesDestroyed = 0;
  bool destroyedWhileDispatching = false;
};

// Two of them, for the tries of a module with two window systems.
extern NullWindow nullWindows[2];

// Window system `which` (0 or 1) of nullWindows, named "null0" or "null1".
WindowSystem nullWindowSystem(int which, FramePacing pacing = FramePacing::atSwap);
