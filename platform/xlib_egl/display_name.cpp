#include "platform/xlib_egl/display_name.h"

#include "platform/policy/printable_text.h"

namespace xlib_egl {

std::string shownDisplayName(const std::string& name) { return printableText(name); }

std::string quotedDisplay(const std::string& name) { return "'" + shownDisplayName(name) + "'"; }

}  // namespace xlib_egl
