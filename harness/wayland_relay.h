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

#include "harness/unix_socket.h"

class WaylandRelay {
 public:
  // `compositorSocket` is the compositor's socket, by its path; `cutAfter`
  // is the number of messages let through before the cut, or -1 for none.
  WaylandRelay(const std::string& compositorSocket, long cutAfter);
  ~WaylandRelay();
  WaylandRelay(const WaylandRelay&) = delete;
  WaylandRelay& operator=(const WaylandRelay&) = delete;

  bool running() const { return served_.running(); }
  // The relay's socket, by its path.
  const std::string& socket() const { return served_.path(); }
  // Messages let through so far, over every connection.
  long messages() const { return messages_.load(); }

 private:
  void relay(int listener, int stop);
  std::string compositorSocket_;
  long cutAfter_;
  std::atomic<long> messages_{0};
  ServedSocket served_;  // last: its thread ends before the rest goes
};
