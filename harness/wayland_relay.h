// A relay between Wayland clients and a compositor, for tests of what a
// client does when its connection drops. It listens on a socket in a folder
// of its own (WAYLAND_DISPLAY may name it by its path), passes each
// connection on to the compositor's socket, the descriptors that come with
// the bytes included, and counts the messages the clients send. Once the
// count reaches a limit, it closes every connection it relays, as a
// compositor that went away would, and every later one as soon as it comes.
#pragma once

#include <atomic>
#include <string>
#include <thread>

class WaylandRelay {
 public:
  // `compositorSocket` is the compositor's socket, by its path; `cutAfter`
  // is the number of messages let through before the cut, or -1 for none.
  WaylandRelay(const std::string& compositorSocket, long cutAfter);
  ~WaylandRelay();
  WaylandRelay(const WaylandRelay&) = delete;
  WaylandRelay& operator=(const WaylandRelay&) = delete;

  bool running() const { return listener_ >= 0; }
  // The relay's socket, by its path.
  const std::string& socket() const { return socket_; }
  // Messages let through so far, over every connection.
  long messages() const { return messages_.load(); }

 private:
  void relay();
  std::string compositorSocket_;
  long cutAfter_;
  std::string socket_;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::atomic<long> messages_{0};
  std::thread thread_;
};
