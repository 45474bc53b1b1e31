#include "platform/egl/egl_gl.h"

#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/tinygl/tinygl.h"

namespace egl {

namespace {

std::string eglError(const std::string& what) {
  char code[32];
  std::snprintf(code, sizeof code, " (EGL error 0x%04x)", static_cast<unsigned>(eglGetError()));
  return what + code;
}

bool hasWord(const char* list, const char* word) {
  if (list == nullptr) return false;
  const std::size_t length = std::strlen(word);
  for (const char* at = std::strstr(list, word); at != nullptr; at = std::strstr(at + 1, word))
    if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  return false;
}

MaybeWindowFailure openDisplay(Gl& gl, const Platform& platform, void* nativeDisplay) {
  const char* platforms = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!hasWord(platforms, platform.extension) && !hasWord(platforms, platform.otherExtension))
    return windowFailure(WindowFailureKind::noOpenGl, std::string("EGL has no ") + platform.name + " platform");
  gl.display = eglGetPlatformDisplay(platform.platform, nativeDisplay, nullptr);
  if (gl.display == EGL_NO_DISPLAY || !eglInitialize(gl.display, nullptr, nullptr))
    return windowFailure(WindowFailureKind::noOpenGl,
                         eglError(std::string("EGL cannot draw on the ") + platform.name + " display"));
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

const GlChoice* chooseGl(const Gl& gl) {
  const char* apis = eglQueryString(gl.display, EGL_CLIENT_APIS);
  if (hasWord(apis, "OpenGL")) return &desktopGl;
  if (hasWord(apis, "OpenGL_ES")) return &es3;
  return nullptr;
}

EGLint attribute(const Gl& gl, EGLConfig config, EGLint name) {
  EGLint value = 0;
  eglGetConfigAttrib(gl.display, config, name, &value);
  return value;
}

// Of 8 bits of red, green and blue exactly, where EGL would rank deeper
// colours first; among those, with the alpha the platform shows best.
int configRank(const Gl& gl, const Platform& platform, EGLConfig config) {
  const bool eightBits = attribute(gl, config, EGL_RED_SIZE) == 8 && attribute(gl, config, EGL_GREEN_SIZE) == 8 &&
                         attribute(gl, config, EGL_BLUE_SIZE) == 8;
  if (!eightBits) return 0;
  return attribute(gl, config, EGL_ALPHA_SIZE) == platform.preferredAlpha ? 2 : 1;
}

// A depth buffer of 24 bits where the mode asks for one.
MaybeWindowFailure chooseConfig(Gl& gl, const Platform& platform, const GlChoice& choice, unsigned int displayMode) {
  const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, choice.renderableBit,
                           EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                           EGL_DEPTH_SIZE, (displayMode & tinyglModeDepth) ? 24 : 0, EGL_NONE};
  EGLint count = 0;
  if (!eglChooseConfig(gl.display, wanted, nullptr, 0, &count) || count == 0)
    return windowFailure(WindowFailureKind::noVisual, std::string("EGL offers no ") + choice.name +
                                                          " configuration with the buffers the program needs");
  std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
  eglChooseConfig(gl.display, wanted, configs.data(), count, &count);
  gl.config = configs.front();
  int best = 0;
  for (EGLConfig config : configs)
    if (configRank(gl, platform, config) > best) {
      best = configRank(gl, platform, config);
      gl.config = config;
    }
  return {};
}

MaybeWindowFailure makeContext(Gl& gl, const GlChoice& choice) {
  if (!eglBindAPI(choice.api)) return windowFailure(WindowFailureKind::noOpenGl, eglError("EGL cannot bind its API"));
  const EGLint es3Version[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
  gl.context = eglCreateContext(gl.display, gl.config, EGL_NO_CONTEXT,
                                choice.gl == WindowGl::openGlEs3 ? es3Version : nullptr);
  if (gl.context == EGL_NO_CONTEXT)
    return windowFailure(WindowFailureKind::noContext,
                         eglError(std::string("EGL could not make an ") + choice.name + " context"));
  return {};
}

}  // namespace

MaybeWindowFailure openWindowGl(Gl& gl, const Platform& platform, void* nativeDisplay, unsigned int displayMode,
                                WindowGl& speaks) {
  if (MaybeWindowFailure failure = openDisplay(gl, platform, nativeDisplay)) return failure;
  const GlChoice* choice = chooseGl(gl);
  if (choice == nullptr) return windowFailure(WindowFailureKind::noOpenGl, "EGL offers neither OpenGL nor OpenGL ES");
  MaybeWindowFailure failure = chooseConfig(gl, platform, *choice, displayMode);
  if (!failure) failure = makeContext(gl, *choice);
  if (!failure) speaks = choice->gl;
  return failure;
}

EGLint nativeVisualOf(const Gl& gl) { return attribute(gl, gl.config, EGL_NATIVE_VISUAL_ID); }

MaybeWindowFailure makeWindowSurface(Gl& gl, void* nativeWindow) {
  gl.surface = eglCreatePlatformWindowSurface(gl.display, gl.config, nativeWindow, nullptr);
  if (gl.surface == EGL_NO_SURFACE || !eglMakeCurrent(gl.display, gl.surface, gl.surface, gl.context))
    return windowFailure(WindowFailureKind::noContext, eglError("EGL could not make the window's surface current"));
  return {};
}

void setSwapInterval(Gl& gl, int interval) { eglSwapInterval(gl.display, interval); }

bool swapWindowBuffers(Gl& gl) { return eglSwapBuffers(gl.display, gl.surface) == EGL_TRUE; }

void closeWindowGl(Gl& gl) {
  if (gl.display != EGL_NO_DISPLAY) {
    eglMakeCurrent(gl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (gl.surface != EGL_NO_SURFACE) eglDestroySurface(gl.display, gl.surface);
    if (gl.context != EGL_NO_CONTEXT) eglDestroyContext(gl.display, gl.context);
    eglTerminate(gl.display);
    eglReleaseThread();
  }
  gl = {};
}

}  // namespace egl
