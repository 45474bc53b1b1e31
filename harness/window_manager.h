// A window manager of a test's own on its virtual display: openbox, with
// its own defaults and a home folder of its own, started and stopped by
// its PID.
#pragma once

#include <sys/types.h>

#include <string>

#include "harness/x_session.h"

class WindowManager {
 public:
  // Returns once the manager has said on the root window that it runs.
  explicit WindowManager(const VirtualDisplay& display);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool running() const { return running_; }

 private:
  pid_t pid_ = -1;
  bool running_ = false;
};
