// A native Wayland session of our own: sway on its headless backend with
// the pixman renderer and no Xwayland, as a desktop user runs one, stopped
// (by its PID) when the object goes. sway refuses to run as root, so it
// runs as nobody, in a runtime folder of nobody's own; the programs under
// test may stay root. Its tools look and type: swaymsg for the windows,
// grim for pictures, wtype for keys.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "harness/picture.h"

struct SwayOptions {
  int width = 1280;  // the output's mode, in pixels
  int height = 1024;
  // The window of this app id floats at the output's top left corner, with
  // no border, at the size it asks for, instead of being tiled.
  std::string floatingAppId;
  std::string floatingClass;  // the same for an X window of this WM_CLASS class, through Xwayland
  int smallestFloating = 0;   // the smallest a floating window may be made, if not sway's own
  bool xwayland = false;  // an X display beside it, for X programs on the same compositor
};

// What sway says of a window: its content's place and size in the
// compositor's units, and its state.
struct SwayWindow {
  int x = 0, y = 0, width = 0, height = 0;
  bool fullScreen = false;
  bool visible = false;
  bool focused = false;
  std::string workspace;
  std::string title;
};

class SwaySession {
 public:
  explicit SwaySession(const SwayOptions& options = {});
  ~SwaySession();
  SwaySession(const SwaySession&) = delete;
  SwaySession& operator=(const SwaySession&) = delete;

  bool running() const { return !socket_.empty(); }
  const std::string& failure() const { return failure_; }  // why it is not running
  // What a client needs to connect: WAYLAND_DISPLAY, an absolute path.
  std::vector<std::string> clientEnvironment() const;
  // ":N" with Xwayland (which lets root's clients in), else empty.
  const std::string& xDisplay() const { return xDisplay_; }

  // A command of sway's (swaymsg's words); true when sway carried it out.
  bool command(const std::string& words) const;
  std::optional<SwayWindow> window(const std::string& appId) const;
  // The window once it shows with the keyboard's focus, or none on time-out.
  std::optional<SwayWindow> waitForFocusedWindow(const std::string& appId, double seconds) const;
  // wtype with these arguments: `{"3"}` types 3, `{"-k", "Escape"}` presses ESC.
  bool type(const std::vector<std::string>& arguments) const;
  // A picture of the output, in its pixels (twice the units at scale 2).
  Picture capture() const;
  // Ends sway now, as a crash would, before the object goes.
  void kill();

 private:
  void startKeyboard();
  pid_t pid_ = -1;
  pid_t keyboardPid_ = -1;
  int keyboardInput_ = -1;
  std::string runtime_;
  std::string socket_;
  std::string ipcSocket_;
  std::string xDisplay_;
  std::string failure_;
};
