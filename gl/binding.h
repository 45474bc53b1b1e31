// The binding's state: the open GL library, the one GlContext and the table
// of operations the calls go through.
#pragma once

#include "platform/libraries/library.h"
#include "platform/tinygl/tinygl.h"

extern Library* glLibrary;
extern GlContext glContext;
extern const TinyglFunctions* glFunctions;

// Start-up hook: opens tinygl.library and creates the context; non-zero when
// the library did not open.
int openGlLibrary();

// Exit hook: destroys the context and closes the library.
void closeGlLibrary();

// Creates the context of an open library and routes the calls to it. Without
// a context every operation does nothing and returns zero, so window
// creation fails and the program ends through its usual failure path.
void useGlLibrary(Library* library);

// The library version the program needs: the interface it was built for.
inline constexpr int glLibraryMinimumVersion = tinyglInterfaceVersion;
inline constexpr int openGlLibraryPriority = 68;
inline constexpr int closeGlLibraryPriority = -69;
