#include "platform/wayland/compositor_address.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/policy/printable_text.h"

namespace wayland {

namespace {

// An unset variable and an empty one both come back as "", so the callers treat them alike.
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// stat follows symbolic links, so a link to a socket passes; a regular file or a directory does
// not.
bool isSocket(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

CompositorAddress found(const std::string& name) { return {true, printableText(name), {}}; }
CompositorAddress missing(const std::string& lookedFor) { return {false, {}, lookedFor}; }

}  // namespace

CompositorAddress compositorAddress() {
  if (!variable("WAYLAND_SOCKET").empty()) return found("the socket of WAYLAND_SOCKET");
  const std::string display = variable("WAYLAND_DISPLAY");
  const std::string runtime = variable("XDG_RUNTIME_DIR");
  if (display.empty()) {
    if (runtime.empty()) return missing("WAYLAND_DISPLAY and XDG_RUNTIME_DIR are not set");
    if (!isSocket(runtime + "/wayland-0"))
      return missing("WAYLAND_DISPLAY is not set, and XDG_RUNTIME_DIR (" + printableText(runtime) +
                     ") holds no wayland-0");
    return found("wayland-0");
  }
  if (display.front() == '/') {
    if (!isSocket(display)) return missing("nothing answers at WAYLAND_DISPLAY '" + printableText(display) + "'");
    return found(display);
  }
  if (runtime.empty())
    return missing("WAYLAND_DISPLAY is '" + printableText(display) + "', but XDG_RUNTIME_DIR is not set");
  if (!isSocket(runtime + "/" + display))
    return missing("nothing answers at WAYLAND_DISPLAY '" + printableText(display) + "' (in " +
                   printableText(runtime) + ")");
  return found(display);
}

}  // namespace wayland
