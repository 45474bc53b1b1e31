#include "platform/wayland/event_wait.h"

#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <algorithm>
#include <climits>

#include "platform/policy/frame_pace.h"
#include "platform/wayland/connection_loss.h"
#include "platform/wayland/wayland_window.h"

namespace wayland {

namespace {

// How long poll may sleep: until the next key repeat is due, or for ever.
int pollTimeout(const WaylandWindow& w, bool wait) {
  if (!wait) return 0;
  const std::int64_t due = nextKeyRepeat(w.keyboard);
  if (due < 0) return -1;
  const std::int64_t left = due - monotonicNow();
  if (left <= 0) return 0;
  return static_cast<int>(std::min<std::int64_t>((left + 999'999) / 1'000'000, INT_MAX));
}

// Reads what the compositor sent, waiting up to `timeout` milliseconds for
// it (-1: for ever), and dispatches it; libwayland's way for a client that
// waits in poll: prepare, flush, poll, read.
void dispatchWhatCame(WaylandWindow& w, int timeout) {
  wl_display* display = w.compositor.display;
  while (wl_display_prepare_read(display) != 0)
    if (wl_display_dispatch_pending(display) < 0) return;
  // A full socket (EAGAIN) waits to be writable too. A hung-up one (EPIPE)
  // is not yet the connection's failure for libwayland, which leaves that to
  // the read, where the compositor's last words (a protocol error) are.
  const bool flushed = wl_display_flush(display) >= 0;
  if (!flushed && errno != EAGAIN && errno != EPIPE) {
    wl_display_cancel_read(display);
    return;
  }
  const bool full = !flushed && errno == EAGAIN;
  pollfd watched = {wl_display_get_fd(display), static_cast<short>(POLLIN | (full ? POLLOUT : 0)), 0};
  const int ready = poll(&watched, 1, timeout);
  if (ready > 0 && (watched.revents & (POLLIN | POLLERR | POLLHUP)) != 0)
    wl_display_read_events(display);
  else
    wl_display_cancel_read(display);
  wl_display_dispatch_pending(display);
}

}  // namespace

void queueEvent(WaylandWindow& w, const WindowEvent& event) { w.queued.push_back(event); }

void takeWaylandEvents(WaylandWindow& w, WindowEvents& events, bool wait) {
  const auto callbacksBefore = w.frames.come;
  const auto somethingCame = [&] { return !w.queued.empty() || w.frames.come != callbacksBefore; };
  if (!connectionIsLost(w)) {
    dispatchWhatCame(w, 0);
    repeatDueKeys(w, monotonicNow());
  }
  while (wait && !somethingCame() && !connectionIsLost(w)) {
    dispatchWhatCame(w, pollTimeout(w, wait));
    repeatDueKeys(w, monotonicNow());
  }
  connectionIsLost(w);
  for (WindowEvent& event : w.queued) events.push_back(std::move(event));
  w.queued.clear();
}

}  // namespace wayland
