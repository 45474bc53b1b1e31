// Drives the real program in a real X server: a private Xvfb, the program
// started in it, keys sent through XTest and pictures read with XGetImage.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "harness/picture.h"
#include "harness/wait_until.h"

struct _XDisplay;

struct DisplayOptions {
  int width = 1280;
  int height = 1024;
  int depth = 24;
  std::vector<std::string> arguments;  // more of Xvfb's, such as "-extension", "GLX"
  // An X server resets when its last client leaves, as the servers users
  // start the demo on do (plain Xvfb, xvfb-run); a test whose server must
  // keep its state between clients says so, and why, with -noreset.
  bool noReset = false;
};

// A virtual X server of our own on a free display number, stopped (by its
// PID) when the object goes.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const DisplayOptions& options = {});
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool running() const { return number_ >= 0; }
  // Ends the server now, as a crash would, before the object goes. Its
  // number stays taken until then, so that a program still trying it finds
  // nothing there, never another test's server started meanwhile.
  void stop();
  std::string name() const { return ":" + std::to_string(number_); }

 private:
  void holdTheNumber(pid_t ended);
  pid_t pid_ = -1;
  int number_ = -1;
  std::string heldLock_;  // the X lock file that keeps the number taken
};

// A program started with DISPLAY set to the virtual display; its output goes
// to files, read when it has ended.
class RunningProgram {
 public:
  RunningProgram(const std::string& binary, const VirtualDisplay& display,
                 const std::vector<std::string>& extraEnvironment = {});
  // Runs `command`, whose first word is the program's path, with arguments;
  // the standard descriptors in `closedDescriptors` are closed instead.
  RunningProgram(const std::vector<std::string>& command, const VirtualDisplay& display,
                 const std::vector<std::string>& extraEnvironment = {},
                 const std::vector<int>& closedDescriptors = {});
  // The same on the X display of that name, ":N".
  RunningProgram(const std::vector<std::string>& command, const std::string& displayName,
                 const std::vector<std::string>& extraEnvironment = {},
                 const std::vector<int>& closedDescriptors = {});
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  pid_t pid() const { return pid_; }
  // Waits up to `seconds` for the program to end; true when it did.
  bool waitForExit(double seconds);
  bool hasExited();
  int exitStatus() const { return status_; }  // -1 unless it exited normally
  int exitSignal() const { return signal_; }
  std::string standardOutput() const;
  std::string standardError() const;
  void signal(int number) const;

 private:
  void collect(int waitStatus);
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = -1;
  int signal_ = 0;
  std::string outPath_;
  std::string errPath_;
  std::string folder_;
};

struct WindowGeometry {
  int x, y, width, height;
  bool mapped;
};

// A client connection to the virtual display, for looking and typing.
class XClient {
 public:
  explicit XClient(const VirtualDisplay& display);
  explicit XClient(const std::string& displayName);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool connected() const { return display_ != nullptr; }
  // The window with this title, once it is mapped, wherever a window
  // manager has put it; 0 on time-out.
  unsigned long waitForWindow(const std::string& title, double seconds);
  bool windowExists(unsigned long window);
  std::vector<unsigned long> topLevelWindows();
  std::vector<unsigned long> allWindows();
  std::string title(unsigned long window);
  WindowGeometry geometry(unsigned long window);
  Picture capture(unsigned long window);
  // Waits until the window has shown `count` new frames since the call, a
  // picture unlike the one before each time; false after `seconds`. Two
  // new frames after a key or a resize mean the program has drawn one
  // after it heard of it, however busy the machine is.
  bool waitForFrames(unsigned long window, int count, double seconds);
  // Presses and releases the key with this keysym (XK_...), through XTest;
  // with SHIFT held when `shifted`.
  void pressKey(unsigned long window, unsigned long keysym, bool shifted = false);
  // Asks the window to close the way a window manager does.
  void requestClose(unsigned long window);
  void resize(unsigned long window, int width, int height);
  // Unmaps or maps the window.
  void unmap(unsigned long window);
  void map(unsigned long window);
  // Iconifies the window as a window manager does when asked to (ICCCM
  // 4.1.4): unmaps it and sets its WM_STATE to iconic; restore maps it and
  // sets WM_STATE to normal.
  void iconify(unsigned long window);
  void restore(unsigned long window);
  // Asks the window manager to iconify the window, as a task bar's button
  // does (XIconifyWindow); mapping it again asks to show it.
  void askToIconify(unsigned long window);
  // Asks the window manager to turn the window's full-screen state over
  // (_NET_WM_STATE), as its own key for it does.
  void askToToggleFullScreen(unsigned long window);
  // A window of the test's own over the whole screen, above every other,
  // or 0.
  unsigned long coverTheScreen();
  void destroyWindow(unsigned long window);
  // Has the server close the connection of the client that made the
  // window, as xkill does.
  void killClientOf(unsigned long window);
  void move(unsigned long window, int x, int y);
  // The window's WM_CLASS: instance, then class.
  std::vector<std::string> windowClass(unsigned long window);
  // A property of format 32, as numbers; empty when the window has none.
  std::vector<long> numbers(unsigned long window, const char* property);
  // A property of text, such as WM_CLIENT_MACHINE; empty when there is none.
  std::string text(unsigned long window, const char* property);
  unsigned long rootWindow();
  // What a window manager that keeps the EWMH hints puts on the root
  // window to say it runs: _NET_SUPPORTING_WM_CHECK naming a window of its
  // own that names itself. The window, which the test may destroy as a
  // manager that exits does, leaving the root's claim behind.
  unsigned long claimAWindowManagerRuns();
  // Plays a window manager that keeps the EWMH full-screen state, on this
  // client's connection: it claims to run, lists _NET_WM_STATE_FULLSCREEN
  // in _NET_SUPPORTED and hears the _NET_WM_STATE requests sent to the
  // root window. Ending the client is the manager's exit: its check window
  // goes with it, its claim on the root stays.
  void actAsAFullScreenWindowManager();
  // Carries out the full-screen requests that have come: the window made
  // to fill the screen, or given back the place it had, and its
  // _NET_WM_STATE set to say which.
  void answerFullScreenRequests();

 private:
  _XDisplay* display_ = nullptr;
  WindowGeometry beforeFullScreen_ = {};
};

