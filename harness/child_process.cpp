#include "harness/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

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

  bool check(int error, const char* step) {
    if (error == 0) return true;
    if (failure_.empty()) failure_ = std::string(step) + ": " + std::strerror(error);
    return false;
  }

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
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> childEnvironment(const std::vector<std::string>& additions) {
  std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=/tmp", "LANG=C",
                                          "MESA_SHADER_CACHE_DISABLE=true"};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TMPDIR"})
    if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
  environment.insert(environment.end(), additions.begin(), additions.end());
  return environment;
}
