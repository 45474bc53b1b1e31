#include "platform/xlib_egl/x_atoms.h"

#include <iterator>

namespace xlib_egl {

Atoms internAtoms(Display* display) {
  Atoms atoms;
  struct Named {
    const char* name;
    Atom Atoms::*atom;
  };
  static constexpr Named named[] = {
      {"WM_PROTOCOLS", &Atoms::wmProtocols},
      {"WM_DELETE_WINDOW", &Atoms::wmDeleteWindow},
      {"UTF8_STRING", &Atoms::utf8String},
      {"_NET_WM_NAME", &Atoms::netWmName},
      {"_NET_WM_ICON_NAME", &Atoms::netWmIconName},
      {"_NET_WM_ICON", &Atoms::netWmIcon},
      {"_NET_WM_PID", &Atoms::netWmPid},
      {"_NET_WM_STATE", &Atoms::netWmState},
      {"_NET_WM_STATE_FULLSCREEN", &Atoms::netWmStateFullScreen},
      {"_NET_SUPPORTED", &Atoms::netSupported},
      {"_NET_SUPPORTING_WM_CHECK", &Atoms::netSupportingWmCheck},
  };
  constexpr int count = static_cast<int>(std::size(named));
  char* names[count];
  Atom values[count];
  for (int i = 0; i < count; ++i) names[i] = const_cast<char*>(named[i].name);
  XInternAtoms(display, names, count, False, values);
  for (int i = 0; i < count; ++i) atoms.*(named[i].atom) = values[i];
  return atoms;
}

}  // namespace xlib_egl
