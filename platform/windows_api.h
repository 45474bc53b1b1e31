// windows.h as the platform's Windows code includes it, the one way in,
// with the headers of the security API (a file's owner and access list):
// lean, without the min and max macros, and without the macros that would
// rename names of the program's own where a file of the platform sees
// both (`interface`, a member of LibraryHeader; `DrawState`, the core's
// drawing state). Never included by app/, solids/ or gl/.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>

#undef interface
#undef DrawState
