/*
 * Starts a headless weston with Xwayland and learns its X display by polling the log. The
 * constructor does all the work and throws nothing of its own: each early return leaves
 * displayName_ empty, which is what running() tests. The destructor stops the child whether or not
 * a display was found.
 */
#include "harness/wayland_session.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/wait_until.h"

namespace {

constexpr const char* weston = "/usr/bin/weston";

// weston writes "xserver listening on display :N" to its log once its X
// window manager waits for clients.
std::string xDisplayIn(const std::string& log) {
  // From a line "xserver listening on display :1" this gives ":1". Without a blank or newline
  // after it, the rest of the log is taken.
  const std::string said = "xserver listening on display ";
  const std::size_t at = log.find(said);
  if (at == std::string::npos) return {};
  const std::size_t end = log.find_first_of(" \n", at + said.size());
  return log.substr(at + said.size(), end - at - said.size());
}

}  // namespace

WaylandSession::WaylandSession() {
  if (access(weston, X_OK) != 0) {
    failure_ = "weston is not installed (scripts/test installs it)";
    return;
  }
  const std::string runtime = makeTemporaryFolder("wayland");  // made 0700, as it must be
  const std::string log = runtime + "/weston.log";
  ChildSetup setup;
  setup.command = {weston, "--backend=headless-backend.so", "--xwayland", "--no-config",
                   "--socket=wayland-plenara", "--log=" + log};
  setup.environment = childEnvironment({"XDG_RUNTIME_DIR=" + runtime});
  setup.descriptors = {{0, "/dev/null", O_RDONLY}, {1, "/dev/null", O_WRONLY}, {2, "/dev/null", O_WRONLY}};
  pid_ = startChild(setup, &failure_);
  if (pid_ <= 0) return;
  // Each poll rereads the whole log and overwrites displayName_, so a time-out leaves it empty.
  waitUntil([&] { return !(displayName_ = xDisplayIn(readFile(log))).empty(); }, 30.0);
  if (displayName_.empty()) failure_ = "weston did not offer an X display: " + readFile(log);
}

WaylandSession::~WaylandSession() { stopChild(pid_); }
