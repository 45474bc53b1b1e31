// The window systems of one module, in the order they are tried: made by
// the build from the backends add_tinygl_backend registered for it.
#pragma once

#include "platform/policy/window_system.h"

extern const WindowSystem* const moduleWindowSystems[];
extern const int moduleWindowSystemCount;
