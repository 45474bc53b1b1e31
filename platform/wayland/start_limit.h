// The time the start may take on Wayland, from the connection to the window
// made. A compositor that takes the connection and then says nothing, or
// never a whole message, would hold every wait of the start for ever: those
// of libwayland, EGL and libdecor poll with no time limit. When the time is
// up, a thread of the limit's own shuts the connection's socket down: each
// of those waits then ends as on a connection the compositor closed, and
// the start's failure says that the compositor did not answer. The frames
// are not limited: a compositor that holds back its frame callbacks after
// the window is made lets the window rest.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

constexpr int waylandStartLimitSeconds = 10;

namespace wayland {

struct StartLimit {
  std::thread watch;
  std::mutex lock;
  std::condition_variable ended;
  bool over = false;    // the start has ended, whichever way
  bool passed = false;  // the time was up first, and the socket is shut down
};

// Starts the time limit over the connection's socket.
void startTheLimit(StartLimit& limit, int socket);
// Ends it, once the thread has done what it was doing: the socket is
// untouched by it from then on. True when the time was up first.
bool endTheLimit(StartLimit& limit);

}  // namespace wayland
