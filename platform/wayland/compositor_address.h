// Where the compositor is to be found, as libwayland-client looks for it:
// a socket handed over in WAYLAND_SOCKET, the one WAYLAND_DISPLAY names
// (in XDG_RUNTIME_DIR unless it is a path), or wayland-0 in XDG_RUNTIME_DIR.
// Read before connecting, so that a missing one is said in the program's
// words and the library has nothing to complain of.
#pragma once

#include <string>

namespace wayland {

struct CompositorAddress {
  bool found = false;
  // For the lines: the name as the user gave it ("wayland-1"), its control
  // characters escaped (printable_text.h), or how the socket came.
  std::string name;
  // When nothing is there: what was looked for, for a `no display` failure.
  std::string lookedFor;
};

CompositorAddress compositorAddress();

}  // namespace wayland
