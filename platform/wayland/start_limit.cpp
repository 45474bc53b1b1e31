#include "platform/wayland/start_limit.h"

#include <sys/socket.h>

#include <chrono>
#include <system_error>

namespace wayland {

void startTheLimit(StartLimit& limit, int socket) {
  const auto watch = [&limit, socket] {
    std::unique_lock<std::mutex> held(limit.lock);
    const auto time = std::chrono::seconds(waylandStartLimitSeconds);
    if (limit.ended.wait_for(held, time, [&limit] { return limit.over; })) return;
    limit.passed = true;
    shutdown(socket, SHUT_RDWR);
  };
  // Where no thread can be made, the start goes on as it would without the
  // limit: the window is still what the program is for.
  try {
    limit.watch = std::thread(watch);
  } catch (const std::system_error&) {
  }
}

bool endTheLimit(StartLimit& limit) {
  if (!limit.watch.joinable()) return limit.passed;
  {
    std::lock_guard<std::mutex> held(limit.lock);
    limit.over = true;
  }
  limit.ended.notify_one();
  limit.watch.join();
  return limit.passed;
}

}  // namespace wayland
