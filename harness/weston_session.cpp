#include "harness/weston_session.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/wait_until.h"

namespace {

constexpr const char* weston = "/usr/bin/weston";
constexpr const char* screenshooter = "/usr/bin/weston-screenshooter";

// weston writes "xserver listening on display :N" to its log once its X
// window manager waits for clients.
std::string xDisplayIn(const std::string& log) {
  const std::string said = "xserver listening on display ";
  const std::size_t at = log.find(said);
  if (at == std::string::npos) return {};
  const std::size_t end = log.find_first_of(" \n", at + said.size());
  return log.substr(at + said.size(), end - at - said.size());
}

}  // namespace

WestonSession::WestonSession(const WestonOptions& options) {
  if (access(weston, X_OK) != 0 || access(screenshooter, X_OK) != 0) {
    failure_ = "weston is not installed (scripts/test installs it)";
    return;
  }
  runtime_ = makeTemporaryFolder("weston");  // made 0700, as a runtime folder must be
  const std::string socket = runtime_ + "/wayland-plenara";
  const std::string log = runtime_ + "/log";
  ChildSetup setup;
  setup.command = {weston, "--backend=headless-backend.so", "--use-pixman", "--no-config", "--debug",
                   "--idle-time=0", "--socket=wayland-plenara", "--width=" + std::to_string(options.width),
                   "--height=" + std::to_string(options.height), "--log=" + log};
  if (options.xwayland) setup.command.push_back("--xwayland");
  setup.environment = childEnvironment({"XDG_RUNTIME_DIR=" + runtime_});
  setup.descriptors = {{0, "/dev/null", O_RDONLY}, {1, "/dev/null", O_WRONLY}, {2, "/dev/null", O_WRONLY}};
  pid_ = startChild(setup, &failure_);
  if (pid_ <= 0) return;
  if (!waitUntil([&] { return isSocket(socket); }, 30.0)) {
    failure_ = "weston did not start: " + readFile(log);
    return;
  }
  if (options.xwayland &&
      !waitUntil([&] { return !(xDisplayName_ = xDisplayIn(readFile(log))).empty(); }, 30.0)) {
    failure_ = "weston did not offer an X display: " + readFile(log);
    return;
  }
  socket_ = socket;
}

WestonSession::~WestonSession() { stopChild(pid_); }

std::vector<std::string> WestonSession::clientEnvironment() const {
  return {"WAYLAND_DISPLAY=" + socket_};
}

// weston-screenshooter writes its picture into the folder it runs in, under
// a name of its own; the picture goes once it is read.
Picture WestonSession::capture() const {
  ProcessOptions options;
  options.environment = {"WAYLAND_DISPLAY=" + socket_, "XDG_RUNTIME_DIR=" + runtime_};
  options.workingDirectory = runtime_;
  const ProcessResult result = runProcess({screenshooter}, options);
  const std::string path = fileStartingWith(runtime_, "wayland-screenshot");
  if (path.empty()) return {};
  Picture picture = result.exited && result.status == 0 ? Picture::loadPng(path) : Picture{};
  // Removed even when the screenshooter failed, since the search goes by the start of the name and
  // a leftover could be taken for the next picture.
  unlink(path.c_str());
  return picture;
}
