/*
 * Starts a child with its input from /dev/null, gathers its output and errors through two pipes
 * until a deadline, then reaps it and turns the wait status into a ProcessResult. One poll loop
 * serves both pipes, since a child blocked on a full pipe that nobody reads would never finish. If
 * a pipe or the child cannot be made, the result comes back with started still false.
 */
#include "tests/system/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "harness/child_process.h"

namespace {

// Makes one read per call, so the caller polls again for the rest. End of file or a lasting error
// clears open; EINTR and EAGAIN leave it set.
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
    // poll ignores a negative descriptor, so a pipe that has ended no longer wakes the loop while
    // the other is still open.
    pollfd fds[2] = {{outOpen ? outFd : -1, POLLIN, 0}, {errOpen ? errFd : -1, POLLIN, 0}};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Less than a millisecond left counts as none, which also keeps a negative timeout, meaning no
    // limit, from reaching poll.
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(child, SIGKILL);
      return;
    }
    if (poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
    // Any event counts, not just POLLIN: a hangup may come alone, and only the read that follows
    // it clears the flag.
    if (fds[0].revents) drain(outFd, result.out, outOpen);
    if (fds[1].revents) drain(errFd, result.err, errOpen);
  }
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& command, const ProcessOptions& options) {
  ProcessResult result;
  int outPipe[2];
  int errPipe[2];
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
  // These copies must be closed before collecting: while the parent holds a write end, its pipe
  // never reaches end of file.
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
  result.status = result.exited ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return result;
}
