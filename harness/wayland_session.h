// A Wayland session of our own, as GNOME and KDE run them: weston on its
// headless backend with Xwayland, in a private XDG_RUNTIME_DIR, stopped (by
// its PID) when the object goes. X programs reach it through the X display
// that its Xwayland offers.
#pragma once

#include <sys/types.h>

#include <string>

class WaylandSession {
 public:
  WaylandSession();
  ~WaylandSession();
  WaylandSession(const WaylandSession&) = delete;
  WaylandSession& operator=(const WaylandSession&) = delete;

  bool running() const { return !displayName_.empty(); }
  const std::string& displayName() const { return displayName_; }  // ":N"
  const std::string& failure() const { return failure_; }  // why it is not running

 private:
  pid_t pid_ = -1;
  std::string displayName_;
  std::string failure_;
};
