// Preloaded into the real program: before its first roundtrip with the
// compositor, a request the wl_display object has no method for goes out on
// the connection, so that the compositor refuses it with wl_display.error
// (invalid method) and closes the connection, as sway does.
#include <dlfcn.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>

extern "C" [[gnu::visibility("default")]] int wl_display_roundtrip(wl_display* display) {
  static const auto real = reinterpret_cast<int (*)(wl_display*)>(dlsym(RTLD_NEXT, "wl_display_roundtrip"));
  static bool sent = false;
  if (!sent) {
    sent = true;
    // wl_display has two requests (sync, get_registry): opcode 7 is none.
    const std::uint32_t noSuchRequest[] = {1, 8u << 16 | 7u};
    (void)!write(wl_display_get_fd(display), noSuchRequest, sizeof noSuchRequest);
  }
  return real(display);
}
