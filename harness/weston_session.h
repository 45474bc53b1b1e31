// A native Wayland session on weston's headless backend with the pixman
// renderer and no Xwayland, stopped (by its PID) when the object goes.
// weston draws no title bars for its clients, so a client's own (libdecor's)
// show here; its screenshooter, which --debug allows, takes pictures.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "harness/picture.h"

class WestonSession {
 public:
  WestonSession(int width = 1024, int height = 768);
  ~WestonSession();
  WestonSession(const WestonSession&) = delete;
  WestonSession& operator=(const WestonSession&) = delete;

  bool running() const { return !socket_.empty(); }
  const std::string& failure() const { return failure_; }
  // What a client needs to connect: WAYLAND_DISPLAY, an absolute path.
  std::vector<std::string> clientEnvironment() const;
  // A picture of the output, or 0 x 0.
  Picture capture() const;

 private:
  pid_t pid_ = -1;
  std::string runtime_;
  std::string socket_;
  std::string failure_;
};
