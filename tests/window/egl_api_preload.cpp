// Preloaded into the real program: writes the API each successful
// eglBindAPI binds to the file EGL_API_LOG names, one line ("OpenGL",
// "OpenGL ES"); and with EGL_OFFERS_ONLY_ES=1, makes the system's EGL one
// that offers OpenGL ES alone, as the EGL of many boards does: it names no
// desktop OpenGL among its client APIs and will not bind it.
#include <EGL/egl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

template <typename Function>
Function real(const char* name) {
  return reinterpret_cast<Function>(dlsym(dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD), name));
}

bool offersOnlyEs() {
  const char* only = std::getenv("EGL_OFFERS_ONLY_ES");
  return only != nullptr && std::strcmp(only, "1") == 0;
}

void noteBound(EGLenum api) {
  const char* path = std::getenv("EGL_API_LOG");
  if (path == nullptr) return;
  const int log = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (log < 0) return;
  const char* line = api == EGL_OPENGL_API ? "OpenGL\n" : api == EGL_OPENGL_ES_API ? "OpenGL ES\n" : "other\n";
  (void)!write(log, line, std::strlen(line));
  close(log);
}

}  // namespace

extern "C" [[gnu::visibility("default")]] const char* eglQueryString(EGLDisplay display, EGLint name) {
  static const auto next = real<const char* (*)(EGLDisplay, EGLint)>("eglQueryString");
  if (offersOnlyEs() && name == EGL_CLIENT_APIS && display != EGL_NO_DISPLAY) return "OpenGL_ES";
  return next(display, name);
}

extern "C" [[gnu::visibility("default")]] EGLBoolean eglBindAPI(EGLenum api) {
  static const auto next = real<EGLBoolean (*)(EGLenum)>("eglBindAPI");
  if (offersOnlyEs() && api == EGL_OPENGL_API) return EGL_FALSE;
  const EGLBoolean bound = next(api);
  if (bound) noteBound(api);
  return bound;
}
