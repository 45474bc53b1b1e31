// The window operations of a module built on the policy, over the window
// systems the module speaks (module_window_systems.h).
#include <new>

#include "platform/policy/es3_window_core.h"
#include "platform/policy/module_window_systems.h"
#include "platform/policy/policy_context.h"
#include "platform/policy/window_policy.h"

GlContext createPolicyContext(Library*) {
  GlContextState* context = new (std::nothrow) GlContextState;
  if (context != nullptr) context->window.core = es3WindowCore(context->core);
  return context;
}

void destroyPolicyContext(GlContext context) {
  letGoOfTheWindow(context->window);
  delete context;
}

void adapted_glutInit(GlContext context, int* argc, char** argv) { startWindowing(context->window, argc, argv); }
void adapted_glutInitWindowPosition(GlContext context, int x, int y) { askForWindowPosition(context->window, x, y); }
void adapted_glutInitWindowSize(GlContext context, int width, int height) {
  askForWindowSize(context->window, width, height);
}
void adapted_glutInitDisplayMode(GlContext context, unsigned int mode) { askForDisplayMode(context->window, mode); }

int adapted_glutCreateWindow(GlContext context, const char* title) {
  return createWindow(context->window, title,
                      WindowSystems(moduleWindowSystems, static_cast<std::size_t>(moduleWindowSystemCount)));
}

const char* adapted_tinyglWindowFailureReason(GlContext context) { return windowFailureReason(context->window); }

void adapted_glutDisplayFunc(GlContext context, void (*callback)()) { context->window.callbacks.display = callback; }
void adapted_glutIdleFunc(GlContext context, void (*callback)()) { context->window.callbacks.idle = callback; }
void adapted_glutReshapeFunc(GlContext context, void (*callback)(int, int)) {
  context->window.callbacks.reshape = callback;
}
void adapted_glutKeyboardFunc(GlContext context, void (*callback)(unsigned char, int, int)) {
  context->window.callbacks.keyboard = callback;
}

void adapted_glutMainLoop(GlContext context) { runMainLoop(context->window); }
void adapted_glutPostRedisplay(GlContext context) { postRedisplay(context->window); }
void adapted_glutSwapBuffers(GlContext context) { swapWindowBuffers(context->window); }
