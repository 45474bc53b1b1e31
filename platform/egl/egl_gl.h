// The GL of a window through EGL, as the window systems that draw through
// it make it (Wayland's, X11's): EGL on the window system's display, a
// configuration of 8-bit red, green and blue with the depth buffer the
// display mode asks for, a context of desktop OpenGL where EGL offers it
// (every operation goes to it one to one) or else of OpenGL ES 3 for the
// fixed-function core, and the window's surface, swapped by the linked
// name eglSwapBuffers, which tracing tools and the tests interpose.
#pragma once

#include <EGL/egl.h>

#include "platform/policy/window_system.h"

namespace egl {

// The platform of EGL's a window system draws on.
struct Platform {
  EGLenum platform;           // EGL_PLATFORM_WAYLAND_KHR, EGL_PLATFORM_X11_KHR
  const char* extension;      // the client extensions that offer it, either will do
  const char* otherExtension;
  const char* name;           // for the failures: "Wayland", "X11"
  // Among the configurations of 8-bit colour, those with this much alpha
  // first (0 or 8): what the window system shows best.
  EGLint preferredAlpha;
};

struct Gl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
};

// EGL on `nativeDisplay`, a configuration for `displayMode` and a context
// on it; `speaks` says which GL. Nothing, or the failure: `no OpenGL`
// where EGL has no such platform or cannot draw there, `no visual` where
// it offers no configuration, `no context` where it makes none.
MaybeWindowFailure openWindowGl(Gl& gl, const Platform& platform, void* nativeDisplay,
                                unsigned int displayMode, WindowGl& speaks);
// The configuration's EGL_NATIVE_VISUAL_ID: the visual the window needs.
EGLint nativeVisualOf(const Gl& gl);
// The surface over `nativeWindow` (what EGL's platform takes as a native
// window: a wl_egl_window*, or a pointer to an X Window), with the context
// current on it; nothing, or the failure.
MaybeWindowFailure makeWindowSurface(Gl& gl, void* nativeWindow);
void setSwapInterval(Gl& gl, int interval);
// Shows the frame drawn; false when EGL could not.
bool swapWindowBuffers(Gl& gl);
// Lets go of the surface, the context and the display, as far as made.
void closeWindowGl(Gl& gl);

}  // namespace egl
