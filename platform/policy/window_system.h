// What a backend gives the window policy: its window system's primitives,
// and nothing of the rules. The policy (window_policy.h) carries out the
// window operations of tinygl.h over these, the same way for every window
// system: the order of the callbacks, the rest, the window too large to
// draw, F11, the pace, the failure lines. A primitive only does what its
// window system does; platform/tinygl/README.md says which rule the
// policy keeps and which the primitive.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/policy/window_failure.h"

// What the program asked for before its window, with GLUT's defaults.
struct WindowRequest {
  int* argc = nullptr;  // glutInit's, as the program handed them
  char** argv = nullptr;
  bool positionGiven = false;
  int x = 0, y = 0;
  bool sizeGiven = false;
  int width = 300, height = 300;  // GLUT's size when none is given
  bool displayModeGiven = false;
  unsigned int displayMode = 0x12;  // GLUT's default: RGBA, single, depth
};

// Why nobody can see the window, as far as the window system tells. A
// window at rest draws no frames (README.md, The rest).
struct WindowVisibility {
  bool hidden = false;     // unmapped, iconified or minimised
  bool covered = false;    // fully covered by another window
  bool offScreen = false;  // moved entirely off the screen
};

// What happened to the window, as its window system tells it: put on the
// queue by the primitives, from inside the window system's own dispatch,
// and carried out by the policy after it, one at a time.
struct WindowEvent {
  enum class Kind {
    reshape,     // the window's size in pixels is now width x height
    key,         // a key typed the character `key` (README.md, The keys)
    fullScreen,  // F11 was pressed
    expose,      // part of the window must be drawn again
    visibility,  // what can be seen of the window changed
    close,       // the window was asked to close (WM_DELETE_WINDOW, say)
    glRestored,  // the GL context was taken away and is back, with none of its objects
    lost,        // the window or its connection is lost: `line` says how
  };
  Kind kind = Kind::expose;
  int width = 0, height = 0;  // reshape
  unsigned char key = 0;
  int x = 0, y = 0;  // key: where the pointer was in the window, or 0, 0
  WindowVisibility visibility;
  std::string line;  // lost: the program's one line, "plenara: ...\n"
};

using WindowEvents = std::deque<WindowEvent>;

inline WindowEvent eventOf(WindowEvent::Kind kind) {
  WindowEvent event;
  event.kind = kind;
  return event;
}

inline WindowEvent reshapeEvent(int width, int height) {
  WindowEvent event = eventOf(WindowEvent::Kind::reshape);
  event.width = width;
  event.height = height;
  return event;
}

inline WindowEvent keyEvent(unsigned char key, int x = 0, int y = 0) {
  WindowEvent event = eventOf(WindowEvent::Kind::key);
  event.key = key;
  event.x = x;
  event.y = y;
  return event;
}

inline WindowEvent visibilityEvent(const WindowVisibility& visibility) {
  WindowEvent event = eventOf(WindowEvent::Kind::visibility);
  event.visibility = visibility;
  return event;
}

inline WindowEvent lostEvent(const std::string& line) {
  WindowEvent event = eventOf(WindowEvent::Kind::lost);
  event.line = line;
  return event;
}

// The GL a window's context speaks. The policy hands the GL operations to
// the system's OpenGL one to one, or to the fixed-function core where the
// context is OpenGL ES 3 alone (platform/fixed_function/).
enum class WindowGl { openGl, openGlEs3 };

// What a window system keeps while the program has its window: its
// connection, the window, what its dispatch has heard. Each system's is a
// type of its own, made by its newState; the policy hands it to every
// primitive and destroys it when it lets go of the window, also from the
// exit hooks, so that nothing of a window system outlives them. Its
// destructor lets go of what was made of the window and the connection, in
// order, and of nothing on a connection that is lost.
struct WindowSystemState {
  virtual ~WindowSystemState() = default;
};

// How the frames a window system shows keep the pace of 60 a second
// (frame_pace.h).
enum class FramePacing {
  atSwap,       // the swap holds each frame to its tick (a desktop's window)
  atCallbacks,  // frames come at the system's own callbacks, which cannot be held:
                // one draws only when it is due (a browser's animation frames)
  none,         // nobody watches: a scripted run draws as fast as it can
};

// One turn of the policy's loop, for a window system whose own callbacks
// drive the frames: `now` is the callback's moment on the pace's clock.
// False once the loop has ended.
using WindowTurn = bool (*)(void* loop, std::int64_t now);

struct WindowSystem {
  // Its name for PLENARA_WINDOW_SYSTEM and for the failure lines: "x11",
  // "wayland", "web".
  const char* name;
  FramePacing pacing;
  // Whether the GL it draws with runs in the program's process (Mesa's, a
  // driver's): before any window system connects, the policy then checks
  // what that GL needs, the stack its shader compiler takes on the
  // program's thread (stack_limit.h) and an address space its threads fit
  // in (address_space_limit.h). False where the GL is elsewhere (a
  // browser's) or there is none (a recording).
  bool glInProcess;

  // Its state before anything is connected; nothing of the window system
  // runs yet.
  std::unique_ptr<WindowSystemState> (*newState)();
  // Connects to the window system (its server, compositor or script), with
  // the checks that keep the system's own library from ending the process
  // or blocking; nothing, or the failure. A failure of the kind `no
  // display` says what was looked for (DISPLAY is not set, say): the
  // policy then tries the next system, and names what each looked for when
  // none answers.
  MaybeWindowFailure (*connect)(WindowSystemState& state, const WindowRequest& request);
  // Makes the window with its title, the size and place asked for and the
  // identity of plenara_identity.h, and makes its GL context current, with
  // a double buffer and a depth buffer as far as the display mode asks;
  // nothing, or the failure. `gl` says which GL the context speaks. What
  // the window system's libraries write to standard error meanwhile is
  // kept by the policy (error_capture.h).
  MaybeWindowFailure (*makeWindow)(WindowSystemState& state, const WindowRequest& request, const char* title,
                                   WindowGl& gl);
  // Puts what has happened since onto `events`: first waits until something
  // does when `wait`, without using a processor meanwhile. The first
  // events after the window is made include its size (a reshape).
  void (*takeEvents)(WindowSystemState& state, WindowEvents& events, bool wait);
  // Whether a frame drawn now will be shown: false while the window system
  // holds the last one back (a compositor that sends no frame callback to a
  // hidden surface, a browser that took the GL away); true where it tells
  // nothing of the kind.
  bool (*readyForFrame)(WindowSystemState& state);
  // Shows the frame drawn: the buffer swap, without a GL call of its own.
  void (*swapBuffers)(WindowSystemState& state);
  // Fills the screen, or gives the window its place and size back where it
  // fills it: by the window system's own state, so that a change made
  // elsewhere (the window manager's key for it) is undone by the next F11.
  void (*toggleFullScreen)(WindowSystemState& state);
  // Tells the window manager the largest size the window may take.
  void (*limitWindowSize)(WindowSystemState& state, int largestWidth, int largestHeight);
  // For FramePacing::atCallbacks: hands the loop over to the system's own
  // callbacks, each of which takes one `turn` of it, until a turn returns
  // false; the state is gone then. It returns only after that turn, if
  // ever: a browser's never does. Null for the others, whose loop the
  // policy runs itself.
  void (*handOverTurns)(WindowSystemState& state, WindowTurn turn, void* loop);
};
