#include "harness/weston_session.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/wait_until.h"

namespace {

constexpr const char* weston = "/usr/bin/weston";
constexpr const char* screenshooter = "/usr/bin/weston-screenshooter";

bool isSocket(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// The picture weston-screenshooter left in `folder`, by its name.
std::string screenshotIn(const std::string& folder) {
  std::string found;
  if (DIR* listing = opendir(folder.c_str())) {
    while (dirent* entry = readdir(listing))
      if (std::string(entry->d_name).rfind("wayland-screenshot", 0) == 0) found = folder + "/" + entry->d_name;
    closedir(listing);
  }
  return found;
}

}  // namespace

WestonSession::WestonSession(int width, int height) {
  if (access(weston, X_OK) != 0 || access(screenshooter, X_OK) != 0) {
    failure_ = "weston is not installed (scripts/test installs it)";
    return;
  }
  runtime_ = makeTemporaryFolder("weston");  // made 0700, as a runtime folder must be
  const std::string socket = runtime_ + "/wayland-plenara";
  ChildSetup setup;
  setup.command = {weston, "--backend=headless-backend.so", "--use-pixman", "--no-config", "--debug",
                   "--idle-time=0", "--socket=wayland-plenara", "--width=" + std::to_string(width),
                   "--height=" + std::to_string(height), "--log=" + runtime_ + "/log"};
  setup.environment = childEnvironment({"XDG_RUNTIME_DIR=" + runtime_});
  setup.descriptors = {{0, "/dev/null", O_RDONLY}, {1, "/dev/null", O_WRONLY}, {2, "/dev/null", O_WRONLY}};
  pid_ = startChild(setup, &failure_);
  if (pid_ <= 0) return;
  if (!waitUntil([&] { return isSocket(socket); }, 30.0)) {
    failure_ = "weston did not start: " + readFile(runtime_ + "/log");
    return;
  }
  socket_ = socket;
}

WestonSession::~WestonSession() { stopChild(pid_); }

std::vector<std::string> WestonSession::clientEnvironment() const {
  return {"WAYLAND_DISPLAY=" + socket_};
}

Picture WestonSession::capture() const {
  const std::string folder = makeTemporaryFolder("weston-picture");
  ProcessOptions options;
  options.environment = {"WAYLAND_DISPLAY=" + socket_, "XDG_RUNTIME_DIR=" + runtime_};
  options.workingDirectory = folder;
  const ProcessResult result = runProcess({screenshooter}, options);
  const std::string path = screenshotIn(folder);
  if (!result.exited || result.status != 0 || path.empty()) return {};
  return Picture::loadPng(path);
}
