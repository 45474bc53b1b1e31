#include "platform/wayland/egl_window.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <wayland-egl.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/tinygl/tinygl.h"
#include "platform/wayland/wayland_window.h"

namespace wayland {

namespace {

std::string eglError(const char* what) {
  char text[160];
  std::snprintf(text, sizeof text, "%s (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
  return text;
}

bool hasWord(const char* list, const char* word) {
  if (list == nullptr) return false;
  const std::size_t length = std::strlen(word);
  for (const char* at = std::strstr(list, word); at != nullptr; at = std::strstr(at + 1, word))
    if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  return false;
}

MaybeWindowFailure openDisplay(EglWindow& egl, wl_display* display) {
  const char* platforms = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!hasWord(platforms, "EGL_KHR_platform_wayland") && !hasWord(platforms, "EGL_EXT_platform_wayland"))
    return windowFailure(WindowFailureKind::noOpenGl, "EGL has no Wayland platform");
  egl.display = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, display, nullptr);
  if (egl.display == EGL_NO_DISPLAY || !eglInitialize(egl.display, nullptr, nullptr))
    return windowFailure(WindowFailureKind::noOpenGl, eglError("EGL cannot draw on the Wayland display"));
  return {};
}

// The GL the context is to speak: OpenGL where this EGL offers it, so that
// every operation goes to it one to one, or else OpenGL ES 3 for the
// fixed-function core.
struct GlChoice {
  WindowGl gl;
  EGLenum api;
  EGLint renderableBit;
  const char* name;
};
constexpr GlChoice desktopGl = {WindowGl::openGl, EGL_OPENGL_API, EGL_OPENGL_BIT, "OpenGL"};
constexpr GlChoice es3 = {WindowGl::openGlEs3, EGL_OPENGL_ES_API, EGL_OPENGL_ES3_BIT, "OpenGL ES 3"};

const GlChoice* chooseGl(const EglWindow& egl) {
  const char* apis = eglQueryString(egl.display, EGL_CLIENT_APIS);
  if (hasWord(apis, "OpenGL")) return &desktopGl;
  if (hasWord(apis, "OpenGL_ES")) return &es3;
  return nullptr;
}

EGLint attribute(const EglWindow& egl, EGLConfig config, EGLint name) {
  EGLint value = 0;
  eglGetConfigAttrib(egl.display, config, name, &value);
  return value;
}

// Of 8 bits of red, green and blue exactly, as on X, where EGL would rank
// deeper colours first. With 8 bits of alpha too: the program writes alpha
// 1 everywhere, the surface says it is opaque (window_size.cpp), and
// weston 10's pixman renderer shows Mesa's buffers without alpha as white.
int configRank(const EglWindow& egl, EGLConfig config) {
  const bool eightBits = attribute(egl, config, EGL_RED_SIZE) == 8 && attribute(egl, config, EGL_GREEN_SIZE) == 8 &&
                         attribute(egl, config, EGL_BLUE_SIZE) == 8;
  if (!eightBits) return 0;
  return attribute(egl, config, EGL_ALPHA_SIZE) == 8 ? 2 : 1;
}

// A depth buffer of 24 bits where the mode asks for one.
MaybeWindowFailure chooseConfig(EglWindow& egl, const GlChoice& choice, unsigned int displayMode) {
  const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, choice.renderableBit,
                           EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                           EGL_DEPTH_SIZE, (displayMode & tinyglModeDepth) ? 24 : 0, EGL_NONE};
  EGLint count = 0;
  if (!eglChooseConfig(egl.display, wanted, nullptr, 0, &count) || count == 0)
    return windowFailure(WindowFailureKind::noVisual, std::string("EGL offers no ") + choice.name +
                                                          " configuration with the buffers the program needs");
  std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
  eglChooseConfig(egl.display, wanted, configs.data(), count, &count);
  egl.config = configs.front();
  int best = 0;
  for (EGLConfig config : configs)
    if (configRank(egl, config) > best) {
      best = configRank(egl, config);
      egl.config = config;
    }
  return {};
}

MaybeWindowFailure makeContext(EglWindow& egl, const GlChoice& choice) {
  if (!eglBindAPI(choice.api)) return windowFailure(WindowFailureKind::noOpenGl, eglError("EGL cannot bind its API"));
  const EGLint es3Version[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
  egl.context = eglCreateContext(egl.display, egl.config, EGL_NO_CONTEXT,
                                 choice.gl == WindowGl::openGlEs3 ? es3Version : nullptr);
  if (egl.context == EGL_NO_CONTEXT)
    return windowFailure(WindowFailureKind::noContext,
                             eglError((std::string("EGL could not make an ") + choice.name + " context").c_str()));
  return {};
}

}  // namespace

MaybeWindowFailure openEgl(WaylandWindow& w, unsigned int displayMode, WindowGl& gl) {
  EglWindow& egl = w.egl;
  if (MaybeWindowFailure failure = openDisplay(egl, w.compositor.display)) return failure;
  const GlChoice* choice = chooseGl(egl);
  if (choice == nullptr) return windowFailure(WindowFailureKind::noOpenGl, "EGL offers neither OpenGL nor OpenGL ES");
  MaybeWindowFailure failure = chooseConfig(egl, *choice, displayMode);
  if (!failure) failure = makeContext(egl, *choice);
  if (!failure) gl = choice->gl;
  return failure;
}

MaybeWindowFailure makeEglSurface(WaylandWindow& w, int width, int height) {
  EglWindow& egl = w.egl;
  egl.window = wl_egl_window_create(w.surface, width, height);
  if (egl.window == nullptr) return windowFailure(WindowFailureKind::outOfResources, "wayland-egl has no memory");
  egl.surface = eglCreatePlatformWindowSurface(egl.display, egl.config, egl.window, nullptr);
  if (egl.surface == EGL_NO_SURFACE || !eglMakeCurrent(egl.display, egl.surface, egl.surface, egl.context))
    return windowFailure(WindowFailureKind::noContext, eglError("EGL could not make the window's surface current"));
  eglSwapInterval(egl.display, 0);
  return {};
}

bool resizeEglWindow(EglWindow& egl, int width, int height) {
  if (egl.window == nullptr) return false;
  wl_egl_window_resize(egl.window, width, height, 0, 0);
  return true;
}

bool swapEglBuffers(EglWindow& egl) { return eglSwapBuffers(egl.display, egl.surface) == EGL_TRUE; }

void closeEgl(EglWindow& egl) {
  if (egl.display != EGL_NO_DISPLAY) {
    eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (egl.surface != EGL_NO_SURFACE) eglDestroySurface(egl.display, egl.surface);
    if (egl.context != EGL_NO_CONTEXT) eglDestroyContext(egl.display, egl.context);
    eglTerminate(egl.display);
    eglReleaseThread();
  }
  if (egl.window != nullptr) wl_egl_window_destroy(egl.window);
  egl = {};
}

}  // namespace wayland
