// A compositor of the test's own, for what a client does with one that
// misbehaves: it listens on a socket in a folder of its own (WAYLAND_DISPLAY
// may name it by its path), speaks just enough of the wire protocol for
// that (wayland_wire.h), and keeps every connection open until it goes.
#pragma once

#include <string>

#include "harness/unix_socket.h"

enum class FakeCompositorManner {
  silent,       // takes the connection and never says a word
  halfMessage,  // sends the first bytes of a message, and never the rest
  // Answers wl_display.get_registry with a wl_compositor 4 and an
  // xdg_wm_base 1, and at once sends wl_display.error on the display
  // object (1: invalid method), as a compositor that refused a request.
  errorAtTheRegistry,
  // Answers the registry and the first wl_display.sync as a compositor
  // would, and sends that error on the next request: while the client, having
  // connected, goes on to make its window.
  errorAfterTheFirstRoundtrip,
};

class FakeCompositor {
 public:
  explicit FakeCompositor(FakeCompositorManner manner);
  ~FakeCompositor();
  FakeCompositor(const FakeCompositor&) = delete;
  FakeCompositor& operator=(const FakeCompositor&) = delete;

  bool running() const { return served_.running(); }
  // The socket's path.
  const std::string& socket() const { return served_.path(); }

 private:
  void serve(int listener, int stop);
  FakeCompositorManner manner_;
  ServedSocket served_;  // last: its thread ends before the rest goes
};
