#include "platform/xlib_egl/setup_time_limit.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace xlib_egl {

namespace {

// The X library's socket takes the lowest descriptor free (at most a few
// above it, where it tries more than one address): the descriptors from
// there up that were closed before it connects and are sockets at the
// deadline are its.
constexpr int watchedDescriptors = 64;

struct DescriptorsBefore {
  int lowestFree = -1;
  bool open[watchedDescriptors] = {};
};

DescriptorsBefore descriptorsBefore() {
  DescriptorsBefore before;
  const int probe = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (probe < 0) return before;
  close(probe);
  before.lowestFree = probe;
  for (int i = 0; i < watchedDescriptors; ++i) before.open[i] = fcntl(probe + i, F_GETFD) != -1;
  return before;
}

bool isSocket(int fd) {
  struct stat status;
  return fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
}

void shutSocketsOpenedSince(const DescriptorsBefore& before) {
  if (before.lowestFree < 0) return;
  for (int i = 0; i < watchedDescriptors; ++i)
    if (!before.open[i] && isSocket(before.lowestFree + i)) shutdown(before.lowestFree + i, SHUT_RDWR);
}

struct SetupWatch {
  std::mutex lock;
  std::condition_variable answered;
  bool returned = false;  // XOpenDisplay has returned
  bool expired = false;
};

void watchUntil(SetupWatch& watch, const DescriptorsBefore& before, std::chrono::steady_clock::time_point deadline) {
  std::unique_lock<std::mutex> hold(watch.lock);
  if (watch.answered.wait_until(hold, deadline, [&watch] { return watch.returned; })) return;
  watch.expired = true;
  shutSocketsOpenedSince(before);
}

}  // namespace

TimedOpening openDisplayBy(const char* name, std::chrono::steady_clock::time_point deadline) {
  const DescriptorsBefore before = descriptorsBefore();
  SetupWatch watch;
  std::thread watcher;
  try {
    watcher = std::thread(watchUntil, std::ref(watch), std::cref(before), deadline);
  } catch (const std::system_error&) {
    // No thread to spare: the opening goes without its limit.
  }
  TimedOpening opening;
  opening.display = XOpenDisplay(name);
  {
    const std::lock_guard<std::mutex> hold(watch.lock);
    watch.returned = true;
    // A connection that answered at the very deadline was shut all the
    // same: its first use is its loss, which has its own line.
    opening.timedOut = watch.expired && opening.display == nullptr;
  }
  watch.answered.notify_one();
  if (watcher.joinable()) watcher.join();
  return opening;
}

}  // namespace xlib_egl
