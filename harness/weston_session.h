// A Wayland session of our own on weston's headless backend, with the pixman
// renderer, in a private XDG_RUNTIME_DIR, stopped (by its PID) when the
// object goes. weston draws no title bars for its clients, so a client's own
// (libdecor's) show here; its screenshooter, which --debug allows, takes
// pictures. With Xwayland, as GNOME and KDE run their sessions, X programs
// reach it through the X display that its Xwayland offers.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "harness/picture.h"

struct WestonOptions {
  int width = 1024;
  int height = 768;
  bool xwayland = false;  // an X display for X programs, through weston's X window manager
};

class WestonSession {
 public:
  explicit WestonSession(const WestonOptions& options = {});
  ~WestonSession();
  WestonSession(const WestonSession&) = delete;
  WestonSession& operator=(const WestonSession&) = delete;

  bool running() const { return !socket_.empty(); }
  const std::string& failure() const { return failure_; }  // why it is not running
  // What a native client needs to connect: WAYLAND_DISPLAY, an absolute path.
  std::vector<std::string> clientEnvironment() const;
  // With Xwayland: the X display it offers, ":N".
  const std::string& xDisplayName() const { return xDisplayName_; }
  // A picture of the output, or 0 x 0.
  Picture capture() const;

 private:
  pid_t pid_ = -1;
  std::string runtime_;
  std::string socket_;
  std::string xDisplayName_;
  std::string failure_;
};
