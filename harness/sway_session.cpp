/*
 * Runs a private sway compositor and drives it through command line tools. The constructor checks
 * the tools, prepares a folder for the user nobody, starts sway there and waits until it answers;
 * any failure on the way leaves socket_ empty and a reason in failure_. The other methods then
 * start one short-lived tool per call, which finds sway by socket_ or ipcSocket_. Pictures come
 * back through a file in the runtime folder.
 */
#include "harness/sway_session.h"

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/wait_until.h"

namespace {

constexpr const char* sway = "/usr/bin/sway";
constexpr const char* swaymsg = "/usr/bin/swaymsg";
constexpr const char* setpriv = "/usr/bin/setpriv";

// Options left at their defaults write no line, so sway's own behaviour stands for them; the
// xwayland and output lines are written in either case.
std::string configText(const SwayOptions& options, const std::string& runtime) {
  std::ostringstream config;
  config << "xwayland " << (options.xwayland ? "enable" : "disable") << "\n"
         << "output HEADLESS-1 resolution " << options.width << "x" << options.height << "\n";
  const char* floating = "floating enable, border none, move absolute position 0 0";
  if (!options.floatingAppId.empty())
    config << "for_window [app_id=\"" << options.floatingAppId << "\"] " << floating << "\n";
  if (options.smallestFloating > 0)
    config << "floating_minimum_size " << options.smallestFloating << " x " << options.smallestFloating << "\n";
  if (!options.floatingClass.empty())
    config << "for_window [class=\"" << options.floatingClass << "\"] " << floating << "\n";
  // Xwayland lets in clients of sway's user alone: root's too, for the
  // programs under test; then where it is, for them to find.
  if (options.xwayland)
    config << "exec sh -c '/usr/bin/xhost +si:localuser:root >/dev/null && echo \"$DISPLAY\" > " << runtime
           << "/x-display'\n";
  return config.str();
}

}  // namespace

SwaySession::SwaySession(const SwayOptions& options) {
  // Checked up front, so that a missing tool is told by its name and not by a time-out later.
  for (const char* tool : {sway, swaymsg, setpriv, "/usr/bin/grim", "/usr/bin/wtype"})
    if (access(tool, X_OK) != 0) {
      failure_ = std::string(tool) + " is not installed (scripts/test installs it)";
      return;
    }
  const passwd* nobody = getpwnam("nobody");
  // sway runs as nobody, who must reach its folder: it is made in the
  // shared temporary folder, not in TMPDIR, which may be ours alone.
  runtime_ = makeSharedTemporaryFolder("sway");
  if (nobody == nullptr || runtime_.empty()) {
    failure_ = "no user nobody, or no folder for sway";
    return;
  }
  const std::string config = runtime_ + "/config";
  const std::string text = configText(options, runtime_);
  // Giving files to another user takes root's rights, so an ordinary user's session ends here.
  // Mode 0700 keeps the runtime folder to its owner, as XDG_RUNTIME_DIR requires.
  if (!writeWholeFile(config, text.data(), text.size()).empty() ||
      chown(runtime_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0 || chmod(runtime_.c_str(), 0700) != 0 ||
      chown(config.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
    failure_ = "cannot give sway's folder to nobody";
    return;
  }
  const std::string log = runtime_ + "/log";
  ChildSetup setup;
  // setpriv changes the user and then becomes sway in the same process, so pid_ is sway's own and
  // signals reach it directly.
  setup.command = {setpriv, "--reuid=nobody", "--regid=nogroup", "--clear-groups", sway, "-c", config};
  setup.environment = {"PATH=/usr/bin:/bin", "HOME=/nonexistent", "XDG_RUNTIME_DIR=" + runtime_,
                       "WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"};
  setup.descriptors = {{0, "/dev/null", O_RDONLY}, {1, "/dev/null", O_WRONLY}, {2, "/dev/null", O_WRONLY}};
  pid_ = startChild(setup, &failure_);
  if (pid_ <= 0) return;
  std::string socket;
  const bool up = waitUntil([&] {
    socket = fileStartingWith(runtime_, "wayland-");
    if (socket.size() > 5 && socket.compare(socket.size() - 5, 5, ".lock") == 0) socket.clear();
    ipcSocket_ = fileStartingWith(runtime_, "sway-ipc.");
    // A socket can be there before sway serves it, so an answered nop is the proof. The cheap
    // checks come first and spare a swaymsg run while a socket is missing.
    return isSocket(socket) && isSocket(ipcSocket_) && command("nop");
  }, 30.0);
  if (!up) {
    failure_ = "sway did not start: its sockets did not appear in " + runtime_;
    return;
  }
  // The shell creates the file before echo fills it, so the wait is for text in it, not for the
  // file.
  if (options.xwayland &&
      !waitUntil([&] { return !(xDisplay_ = readFile(runtime_ + "/x-display")).empty(); }, 30.0)) {
    failure_ = "sway said no X display";
    return;
  }
  // echo ends its line: ":1" and a line break become ":1".
  if (!xDisplay_.empty() && xDisplay_.back() == '\n') xDisplay_.pop_back();
  // Set only now, since running() goes by it, but before startKeyboard, whose wtype connects
  // through it.
  socket_ = socket;
  startKeyboard();
}

// A keyboard in the seat for the whole session: a wtype that waits for
// input that never comes. Without it the seat has a keyboard only while
// each wtype runs, and a client hears of it too late for the keys.
void SwaySession::startKeyboard() {
  int input[2];
  // Close-on-exec keeps both ends out of programs started later. Without a pipe the session goes
  // on with no standing keyboard.
  if (pipe2(input, O_CLOEXEC) != 0) return;
  ChildSetup setup;
  setup.command = {"/usr/bin/wtype", "-"};
  setup.environment = childEnvironment({"WAYLAND_DISPLAY=" + socket_});
  setup.descriptors = {{0, "", 0, input[0]}, {1, "/dev/null", O_WRONLY}, {2, "/dev/null", O_WRONLY}};
  keyboardPid_ = startChild(setup);
  close(input[0]);
  // The write end stays open and unused: closing it would end wtype's input, and with it the
  // keyboard.
  keyboardInput_ = input[1];
  // The capabilities are bits, 1 for a pointer and 2 for a keyboard, so 2 and 3 both include a
  // keyboard. A time-out here is not reported, and the session still counts as running.
  waitUntil([&] {
    ProcessResult seats = runProcess({swaymsg, "-s", ipcSocket_, "-t", "get_seats"});
    return seats.out.find("\"capabilities\": 2") != std::string::npos ||
           seats.out.find("\"capabilities\": 3") != std::string::npos;
  }, 30.0);
}

SwaySession::~SwaySession() {
  // The keyboard's wtype is a client of sway, so it goes first; waitpid then reaps it.
  if (keyboardPid_ > 0) {
    ::kill(keyboardPid_, SIGKILL);
    waitpid(keyboardPid_, nullptr, 0);
  }
  if (keyboardInput_ >= 0) close(keyboardInput_);
  stopChild(pid_);
}

void SwaySession::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  // Makes a second call do nothing, and keeps the destructor from passing on a PID that the system
  // may have given to another process.
  pid_ = -1;
}

// With the full path a client needs no XDG_RUNTIME_DIR of its own.
std::vector<std::string> SwaySession::clientEnvironment() const {
  return {"WAYLAND_DISPLAY=" + socket_};
}

bool SwaySession::command(const std::string& words) const {
  const ProcessResult result = runProcess({swaymsg, "-s", ipcSocket_, words});
  return result.exited && result.status == 0;
}

std::optional<SwayWindow> SwaySession::window(const std::string& appId) const {
  const ProcessResult result = runProcess({"/usr/bin/python3", SWAY_WINDOW_SCRIPT, swaymsg, ipcSocket_, appId});
  if (!result.exited || result.status != 0 || result.out.empty()) return std::nullopt;
  SwayWindow window;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    // Only the first space divides name from value, so "name My Window" gives the title "My
    // Window".
    const std::size_t space = line.find(' ');
    const std::string name = line.substr(0, space);
    const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
    // stoi throws on a value that is not a number, so the script must print one for each of these
    // four.
    if (name == "x") window.x = std::stoi(value);
    if (name == "y") window.y = std::stoi(value);
    if (name == "width") window.width = std::stoi(value);
    if (name == "height") window.height = std::stoi(value);
    if (name == "fullscreen") window.fullScreen = value != "0";
    if (name == "visible") window.visible = value == "true";
    if (name == "focused") window.focused = value == "true";
    if (name == "workspace") window.workspace = value;
    if (name == "name") window.title = value;
  }
  return window;
}

std::optional<SwayWindow> SwaySession::waitForFocusedWindow(const std::string& appId, double seconds) const {
  std::optional<SwayWindow> found;
  // Each try replaces found, also with none when the window has gone.
  waitUntil([&] { return (found = window(appId)) && found->focused && found->visible; }, seconds);
  if (found && !found->focused) found.reset();
  return found;
}

// The arguments reach wtype as separate words with no shell between, so spaces and quotes need no
// escaping.
bool SwaySession::type(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command = {"/usr/bin/wtype"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  ProcessOptions options;
  options.environment = {"WAYLAND_DISPLAY=" + socket_};
  const ProcessResult result = runProcess(command, options);
  return result.exited && result.status == 0;
}

Picture SwaySession::capture() const {
  const std::string path = runtime_ + "/capture.png";
  ProcessOptions options;
  options.environment = {"WAYLAND_DISPLAY=" + socket_};
  const ProcessResult result = runProcess({"/usr/bin/grim", path}, options);
  if (!result.exited || result.status != 0) return {};
  Picture picture = Picture::loadPng(path);
  // Removed after reading, so no later capture can meet an old picture.
  unlink(path.c_str());
  return picture;
}
