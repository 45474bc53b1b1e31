// Opens the GL library before main and closes it last at exit.
#include "gl/binding.h"
#include "platform/runtime/runtime.h"

PLATFORM_STARTUP_HOOK(openGlLibrary, openGlLibraryPriority);
PLATFORM_EXIT_HOOK(closeGlLibrary, closeGlLibraryPriority);
