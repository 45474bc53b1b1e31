// The system's OpenGL 1.1 header, to whose functions the module table
// forwards. Windows' needs windows.h first, brought in the platform's one
// way (platform/windows_api.h).
#pragma once

#ifdef _WIN32
#include "platform/windows_api.h"
#endif
#include <GL/gl.h>
