/*
 * Runs child processes with posix_spawn under a controlled signal state, descriptor set,
 * environment and working directory, and collects how they ended. A launch records its settings as
 * spawn attributes and file actions, stops at the first step that fails and hands back that step's
 * error text. The run-to-completion path builds on this launch: it gives the child two pipes,
 * reads both under one deadline, then reaps the child. Callers that start a child directly reap it
 * through the waiting or the stopping function, one of them once per child.
 */
#include "harness/child_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "harness/wait_until.h"

namespace {

// The pointers borrow the strings' storage, so `words` must outlive the result and stay unchanged
// while it is in use.
std::vector<char*> nullTerminated(const std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (const std::string& word : words) pointers.push_back(const_cast<char*>(word.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Owns the spawn attributes and file actions, and notes the first step that
// fails.
class SpawnSteps {
 public:
  SpawnSteps() {
    ready_ = check(posix_spawn_file_actions_init(&actions_), "file actions") &&
             check(posix_spawnattr_init(&attributes_), "attributes");
  }
  ~SpawnSteps() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSteps(const SpawnSteps&) = delete;
  SpawnSteps& operator=(const SpawnSteps&) = delete;

  // Takes an error number as the posix_spawn functions return it, not errno. Only the first
  // failure is kept, so later ones cannot hide the cause.
  bool check(int error, const char* step) {
    if (error == 0) return true;
    if (failure_.empty()) failure_ = std::string(step) + ": " + std::strerror(error);
    return false;
  }

  // An ignored signal and the signal mask both survive exec, so the child would otherwise inherit
  // the parent's. The two settings take effect only through the flags set last.
  bool defaultSignals() {
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    return ready_ && check(posix_spawnattr_setsigmask(&attributes_, &none), "signal mask") &&
           check(posix_spawnattr_setsigdefault(&attributes_, &all), "signal defaults") &&
           check(posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF),
                 "flags");
  }

  // A path wins over parentFd, and a negative parentFd without a path closes childFd. The child
  // carries out these actions in the order they were added.
  bool add(const ChildDescriptor& d) {
    if (!d.path.empty())
      return check(posix_spawn_file_actions_addopen(&actions_, d.childFd, d.path.c_str(), d.flags, 0600),
                   "open");
    if (d.parentFd < 0) return check(posix_spawn_file_actions_addclose(&actions_, d.childFd), "close");
    return check(posix_spawn_file_actions_adddup2(&actions_, d.parentFd, d.childFd), "dup2");
  }

  // The child gets no descriptor but those it is given.
  bool closeFrom(int fd) {
    return check(posix_spawn_file_actions_addclosefrom_np(&actions_, fd), "closefrom");
  }

  bool changeDirectory(const std::string& folder) {
    return folder.empty() ||
           check(posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str()), "chdir");
  }

  pid_t spawn(const ChildSetup& setup) {
    std::vector<char*> argv = nullTerminated(setup.command);
    std::vector<char*> envp = nullTerminated(setup.environment);
    pid_t child = -1;
    if (setup.command.empty()) return check(EINVAL, "no command"), -1;
    // posix_spawn does not search PATH, so argv[0] must be a path; a relative one is resolved
    // after the change of directory.
    if (!check(posix_spawn(&child, argv[0], &actions_, &attributes_, argv.data(), envp.data()),
               argv[0]))
      return -1;
    return child;
  }

  const std::string& failure() const { return failure_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
  bool ready_ = false;
  std::string failure_;
};

}  // namespace

pid_t startChild(const ChildSetup& setup, std::string* failure) {
  SpawnSteps steps;
  bool ready = steps.defaultSignals();
  int firstUnused = 0;
  for (const ChildDescriptor& descriptor : setup.descriptors) {
    ready = ready && steps.add(descriptor);
    firstUnused = std::max(firstUnused, descriptor.childFd + 1);
  }
  // Must follow the descriptor actions, whose dup2 sources may be numbers that this closes. With
  // descriptors 0, 1 and 2 it starts at 3; the lower bound of 3 spares the standard streams when
  // none are listed.
  ready = ready && steps.closeFrom(std::max(firstUnused, 3)) &&
          steps.changeDirectory(setup.workingDirectory);
  const pid_t child = ready ? steps.spawn(setup) : -1;
  if (failure != nullptr) *failure = steps.failure();
  return child;
}

int waitForChild(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // Death by signal is reported as a shell does: SIGKILL, number 9, gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> childEnvironment(const std::vector<std::string>& additions) {
  std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=/tmp", "LANG=C",
                                          "MESA_SHADER_CACHE_DISABLE=true"};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TMPDIR"})
    if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
  // Additions go last, and an entry with the same name as an earlier one does not replace it.
  environment.insert(environment.end(), additions.begin(), additions.end());
  return environment;
}

namespace {

// Reads at most one buffer per call; the caller polls again for the rest. End of file or a lasting
// error clears `open`, while an interrupted read leaves it set.
void drain(int fd, std::string& into, bool& open) {
  char buffer[4096];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  if (got > 0) into.append(buffer, static_cast<std::size_t>(got));
  else if (got == 0 || (errno != EINTR && errno != EAGAIN)) open = false;
}

std::vector<std::string> environmentFor(const ProcessOptions& options) {
  std::vector<std::string> additions;
  if (options.keepDisplay && std::getenv("DISPLAY"))
    additions.push_back(std::string("DISPLAY=") + std::getenv("DISPLAY"));
  additions.insert(additions.end(), options.environment.begin(), options.environment.end());
  return childEnvironment(additions);
}

// Collects the child's output until both pipes close or the time is up.
void collectOutput(pid_t child, int outFd, int errFd, double seconds, ProcessResult& result) {
  bool outOpen = true;
  bool errOpen = true;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  while (outOpen || errOpen) {
    // poll skips a negative descriptor and reports no events for it, so a closed pipe drops out
    // while the other is still read.
    pollfd fds[2] = {{outOpen ? outFd : -1, POLLIN, 0}, {errOpen ? errFd : -1, POLLIN, 0}};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(child, SIGKILL);
      return;
    }
    // A timeout or an interrupted poll goes back to the deadline check above.
    if (poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
    // Any event counts, not just POLLIN: a hang-up must reach the read that sees end of file.
    if (fds[0].revents) drain(outFd, result.out, outOpen);
    if (fds[1].revents) drain(errFd, result.err, errOpen);
  }
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& command, const ProcessOptions& options) {
  ProcessResult result;
  int outPipe[2];
  int errPipe[2];
  // Close-on-exec keeps the pipe ends out of the child, except for the copies dup2 makes as
  // descriptors 1 and 2, which do not carry the flag.
  if (pipe2(outPipe, O_CLOEXEC) != 0) return result;
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return result;
  }
  ChildSetup setup;
  setup.command = command;
  setup.environment = environmentFor(options);
  setup.descriptors = {{0, "/dev/null", O_RDONLY}, {1, "", 0, outPipe[1]}, {2, "", 0, errPipe[1]}};
  setup.workingDirectory = options.workingDirectory;
  std::string failure;
  const pid_t child = startChild(setup, &failure);
  // The parent's write ends must go before reading starts, or the pipes would never reach end of
  // file.
  close(outPipe[1]);
  close(errPipe[1]);
  if (child > 0) collectOutput(child, outPipe[0], errPipe[0], options.timeLimitSeconds, result);
  else result.err = failure;
  close(outPipe[0]);
  close(errPipe[0]);
  if (child <= 0) return result;

  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  result.started = true;
  result.exited = WIFEXITED(status);
  // A child killed at the time limit normally ends with status -1 and signal 9.
  result.status = result.exited ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return result;
}

void stopChild(pid_t child, double seconds) {
  // kill treats 0 and negative numbers as process groups or every process, so a failed launch's -1
  // must not get there.
  if (child <= 0) return;
  kill(child, SIGTERM);
  int status;
  // A successful WNOHANG wait also reaps the child, so only the SIGKILL branch needs another wait.
  if (!waitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, seconds)) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
}
