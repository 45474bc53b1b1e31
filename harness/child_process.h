// Child processes, started with posix_spawn: the command, a small clean
// environment and the descriptors the child gets, each step checked.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <string>
#include <vector>

// One descriptor of the child: a file opened by path, a descriptor of the
// parent's duplicated onto it, or closed.
struct ChildDescriptor {
  int childFd;
  std::string path;  // opened with `flags` when not empty
  int flags = O_RDONLY;
  int parentFd = -1;  // duplicated when path is empty; with neither, closed
};

struct ChildSetup {
  std::vector<std::string> command;  // the first word is the program's path
  std::vector<std::string> environment;  // the child's whole environment, NAME=value
  std::vector<ChildDescriptor> descriptors;  // every other descriptor above 2 is closed
  std::string workingDirectory;  // empty: the parent's
};

// Starts the child with every signal at its default and none blocked. Its
// PID, or -1 with the failed step in `failure`.
pid_t startChild(const ChildSetup& setup, std::string* failure = nullptr);

// Waits for the child to end: its exit status, or 128 + the signal that
// ended it.
int waitForChild(pid_t child);

// Ends a server the harness started, by its PID: SIGTERM, and SIGKILL if it
// is still there after `seconds`; then reaps it.
void stopChild(pid_t child, double seconds = 10.0);

// A child run to its end with a time limit, and what it wrote.
struct ProcessResult {
  bool started = false;
  bool exited = false;  // false: killed by a signal or by the time limit
  int status = -1;
  int signal = 0;
  bool timedOut = false;
  std::string out;
  std::string err;
};

struct ProcessOptions {
  std::vector<std::string> environment;  // NAME=value, added to childEnvironment's
  bool keepDisplay = false;              // pass DISPLAY through
  std::string workingDirectory;
  double timeLimitSeconds = 60.0;
};

// Runs `command` with standard input from /dev/null and its output
// collected; killed when the time limit is up.
ProcessResult runProcess(const std::vector<std::string>& command, const ProcessOptions& options = {});

// The environment a child starts with: PATH, HOME and LANG, the sanitizers'
// settings passed on, Mesa's shader cache off (it would write under HOME),
// then `additions`.
std::vector<std::string> childEnvironment(const std::vector<std::string>& additions);
