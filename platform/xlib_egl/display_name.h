// The display's name as the lines show it: DISPLAY as the user gave it,
// outside input that every line quoting it takes from here alone.
#pragma once

#include <string>

namespace xlib_egl {

std::string shownDisplayName(const std::string& name);
// In single quotes, for the failures' details: "':0'".
std::string quotedDisplay(const std::string& name);

}  // namespace xlib_egl
