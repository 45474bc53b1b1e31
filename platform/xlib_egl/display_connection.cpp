#include "platform/xlib_egl/display_connection.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/policy/descriptor_shortage.h"
#include "platform/policy/error_capture.h"
#include "platform/policy/printable_text.h"
#include "platform/xlib_egl/display_name.h"
#include "platform/xlib_egl/setup_time_limit.h"
#include "platform/xlib_egl/xlib_window.h"

namespace xlib_egl {

namespace {

// Long enough for a server on a machine under any load; a server that has
// not answered the setup by then will not.
constexpr auto setupTimeLimit = std::chrono::seconds(10);

// An X server that resets as its last client leaves hangs up on a client
// whose connection setup it has not answered yet: a start just as another
// program ends meets that, with no word from the server. Once reset, the
// server takes connections again, so such a failure is tried again.
constexpr int connectionAttempts = 3;
constexpr auto pauseBetweenAttempts = std::chrono::milliseconds(50);

// The X library reads XAUTHORITY's file to its end before it connects: a
// FIFO would block it for ever, a device like /dev/zero would never end. A
// regular file, or none at all, is what it can take.
MaybeWindowFailure authorityProblem() {
  const char* authority = std::getenv("XAUTHORITY");
  struct stat status;
  if (authority == nullptr || *authority == '\0' || stat(authority, &status) != 0 || S_ISREG(status.st_mode))
    return {};
  return windowFailure(WindowFailureKind::refused,
                       "XAUTHORITY names '" + printableText(authority) + "', which is not a regular file");
}

TimedOpening openAcrossAReset(const char* name, const StandardErrorCapture& xlibWords) {
  const auto deadline = std::chrono::steady_clock::now() + setupTimeLimit;
  for (int attempt = 1;; ++attempt) {
    const TimedOpening opening = openDisplayBy(name, deadline);
    if (opening.display != nullptr || opening.timedOut || attempt == connectionAttempts ||
        !xlibWords.firstLine().empty())
      return opening;
    std::this_thread::sleep_for(pauseBetweenAttempts);
  }
}

WindowFailure connectionFailure(const XlibWindow& x, const TimedOpening& opening,
                                const StandardErrorCapture& xlibWords) {
  const std::string at = "the X server at " + quotedDisplay(x.displayName);
  if (opening.timedOut)
    return windowFailure(WindowFailureKind::noDisplay,
                         at + " did not answer within " + std::to_string(setupTimeLimit.count()) + " s");
  const std::string shortage = descriptorShortage();
  if (!shortage.empty()) return windowFailure(WindowFailureKind::outOfResources, shortage);
  const std::string refusal = xlibWords.firstLine();
  if (!refusal.empty()) return windowFailure(WindowFailureKind::refused, at + " says: " + printableText(refusal));
  return windowFailure(WindowFailureKind::noDisplay, "cannot open display " + quotedDisplay(x.displayName));
}

// The X library takes the screen number of DISPLAY as it comes, a number
// past the server's screens too (one beyond an int's range wraps to a
// negative one), and would give it as the default screen.
MaybeWindowFailure screenProblem(const XlibWindow& x) {
  const int screen = DefaultScreen(x.display);
  const int screens = ScreenCount(x.display);
  if (screen >= 0 && screen < screens) return {};
  return windowFailure(WindowFailureKind::noDisplay, "the X server at " + quotedDisplay(x.displayName) +
                                                         " has no such screen (it has " + std::to_string(screens) +
                                                         ")");
}

}  // namespace

MaybeWindowFailure connectToDisplay(XlibWindow& x) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return windowFailure(WindowFailureKind::noDisplay, "DISPLAY is not set");
  x.displayName = name;
  if (MaybeWindowFailure problem = authorityProblem()) return problem;
  watchForXFaults(x);
  // What the X library says as it connects is part of a refusal's
  // details, and otherwise comes out with the rest once the window is made.
  StandardErrorCapture xlibWords;
  const TimedOpening opening = openAcrossAReset(name, xlibWords);
  if (opening.display == nullptr) return connectionFailure(x, opening, xlibWords);
  x.display = opening.display;
  watchConnection(x);
  if (MaybeWindowFailure problem = screenProblem(x)) return problem;
  xlibWords.release();
  x.atoms = internAtoms(x.display);
  return {};
}

}  // namespace xlib_egl
