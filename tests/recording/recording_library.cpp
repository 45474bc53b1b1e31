#include "tests/recording/recording_library.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/policy/window_policy.h"

namespace {

// Both limits count the matrix a stack starts with, so the modelview takes 31 pushes and the
// projection one.
constexpr std::size_t modelviewStackLimit = 32;
constexpr std::size_t projectionStackLimit = 2;

// The context created last, which recording() hands out. Destroying it leaves null here and does
// not bring back an earlier context.
GlContextState* lastContext = nullptr;

// Floats read through a pointer argument, as GL reads them for `pname`.
int valuesReadFor(GLenum pname) {
  // These two parameters are single floats, and reading four would run past the caller's variable.
  return pname == GL_SHININESS || pname == GL_LIGHT_MODEL_TWO_SIDE ? 1 : 4;
}

// The other overloads end here, so kinds and arguments stay in step and argumentCount rises by one
// for each argument.
void addArgument(RecordedCall& call, char kind, double value) {
  call.kinds[call.argumentCount] = kind;
  call.arguments[call.argumentCount++] = value;
}
void addArgument(RecordedCall& call, unsigned int value) { addArgument(call, 'u', value); }
void addArgument(RecordedCall& call, int value) { addArgument(call, 'i', value); }
void addArgument(RecordedCall& call, float value) { addArgument(call, 'f', value); }
void addArgument(RecordedCall& call, double value) { addArgument(call, 'd', value); }
// A float array is read as GL reads it, by the parameter name just before it.
void addArgument(RecordedCall& call, const GLfloat* values) {
  // The parameter name must be recorded already: for glLightfv(light, pname, params) it is
  // arguments[1] by the time params arrives.
  const GLenum pname = static_cast<GLenum>(call.arguments[call.argumentCount - 1]);
  call.pointer = values;
  call.valueCount = values == nullptr ? 0 : valuesReadFor(pname);
  // Copied now, because the caller may reuse its array before the call is turned into text.
  for (int i = 0; i < call.valueCount; ++i) call.values[i] = values[i];
  // The number is a placeholder, finite so that a pointer never counts as a non-finite call.
  addArgument(call, 'p', 0.0);
}
void addArgument(RecordedCall& call, const char* text) {
  call.pointer = text;
  addArgument(call, 's', 0.0);
}
// Takes the pointers that no overload above matches: the GLUT callbacks, and also glutInit's int*
// and char**. A function pointer does not convert to const void* by itself, hence the cast.
template <typename Callback>
void addArgument(RecordedCall& call, Callback* callback) {
  call.pointer = reinterpret_cast<const void*>(callback);
  addArgument(call, 'p', 0.0);
}
void addArguments(RecordedCall&) {}
// Works from left to right, an order the float array overload needs to find the parameter name
// before it.
template <typename First, typename... Rest>
void addArguments(RecordedCall& call, First first, Rest... rest) {
  addArgument(call, first);
  addArguments(call, rest...);
}

// Operations a display list keeps instead of running them.
enum CompiledOperation { compiledBegin, compiledEnd, compiledNormal, compiledVertex };

// Operations not named here run at once even while a list is open. Adding one also takes a
// CompiledOperation, a case in runCompiled and a model function that heeds run.
bool compiles(const char* name) {
  const std::string_view operation = name;
  return operation == "glBegin" || operation == "glEnd" ||
         operation == "glNormal3f" || operation == "glVertex3f";
}

// The primitive keeps the diffuse colour and shade model in force at its begin. The replay is -1
// for a direct draw, or the number of the glCallList that ran it.
void beginPrimitive(GlContextState& s, GLenum mode, int replay) {
  s.insidePrimitive = true;
  if (s.options.keepPrimitives)
    s.primitives.push_back({mode, replay, s.diffuse, s.shadeModel, {}});
}

// The modelview is applied at the moment the vertex runs, so a list's vertices go through the
// matrix current when the list is called, not when it was compiled.
void addVertex(GlContextState& s, float x, float y, float z) {
  // Without kept primitives the vector is empty and back() would be undefined; outside a begin and
  // end the vertex belongs to no primitive.
  if (!s.options.keepPrimitives || !s.insidePrimitive) return;
  const Vector3 object = {x, y, z};
  s.primitives.back().vertices.push_back(
      {s.modelview().transformPoint(object), s.modelview().transformNormal(s.currentNormal),
       s.currentNormal});
}

void runCompiled(GlContextState& s, const CompiledCall& call, int replay) {
  switch (call.operation) {
    // The mode travels in x as a float, which holds so small an integer exactly.
    case compiledBegin: beginPrimitive(s, static_cast<GLenum>(call.x), replay); break;
    case compiledEnd: s.insidePrimitive = false; break;
    case compiledNormal: s.currentNormal = {call.x, call.y, call.z}; break;
    case compiledVertex: addVertex(s, call.x, call.y, call.z); break;
  }
}

bool isFinite(const RecordedCall& call) {
  for (int i = 0; i < call.argumentCount; ++i)
    if (!std::isfinite(call.arguments[i])) return false;
  for (int i = 0; i < call.valueCount; ++i)
    if (!std::isfinite(call.values[i])) return false;
  return true;
}

// Records the call; true when it is to be run now rather than compiled.
bool record(GlContextState& s, RecordedCall& call) {
  ++s.callCount;
  if (call.context != &s) ++s.foreignContextCalls;
  if (!isFinite(call)) ++s.nonFiniteCalls;
  // Zero means that no list is open. The glNewList that opens a list is recorded before its model
  // sets compilingList.
  call.compiled = s.compilingList != 0 && compiles(call.name);
  // Compiled calls are indented by two spaces in the log, unless logCompiled leaves them out.
  if (s.log != nullptr && (!call.compiled || s.options.logCompiled))
    std::fprintf(s.log, "%s%s\n", call.compiled ? "  " : "", call.text().c_str());
  if (s.options.keepCalls) s.calls.push_back(call);
  return !call.compiled;
}

void compile(GlContextState& s, CompiledOperation operation, float x, float y, float z) {
  s.lists[s.compilingList].push_back({operation, x, y, z});
}

}  // namespace

// The model of each operation, after the call is recorded. `run` is false
// for a call that went into a display list.
namespace model {

void glEnable(GlContextState& s, bool, GLenum cap) { s.enabled.push_back(cap); }
void glShadeModel(GlContextState& s, bool, GLenum mode) { s.shadeModel = mode; }
void glMatrixMode(GlContextState& s, bool, GLenum mode) { s.matrixMode = mode; }
void glClear(GlContextState&, bool, GLbitfield) {}
void glHint(GlContextState&, bool, GLenum, GLenum) {}
void glBegin(GlContextState& s, bool run, GLenum mode) {
  if (run) return beginPrimitive(s, mode, -1);
  compile(s, compiledBegin, static_cast<float>(mode), 0, 0);
}
void glEnd(GlContextState& s, bool run) {
  if (run) s.insidePrimitive = false;
  else compile(s, compiledEnd, 0, 0, 0);
}
void glClearColor(GlContextState&, bool, GLclampf, GLclampf, GLclampf, GLclampf) {}
void glClearDepth(GlContextState&, bool, GLclampd) {}
void glColor3f(GlContextState&, bool, GLfloat, GLfloat, GLfloat) {}
void glRotatef(GlContextState& s, bool, GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  s.currentMatrix() = s.currentMatrix() * Matrix::rotation(angle, x, y, z);
}
void glTranslatef(GlContextState& s, bool, GLfloat x, GLfloat y, GLfloat z) {
  s.currentMatrix() = s.currentMatrix() * Matrix::translation(x, y, z);
}
void glScalef(GlContextState& s, bool, GLfloat x, GLfloat y, GLfloat z) {
  s.currentMatrix() = s.currentMatrix() * Matrix::scaling(x, y, z);
}
void glNormal3f(GlContextState& s, bool run, GLfloat x, GLfloat y, GLfloat z) {
  if (run) s.currentNormal = {x, y, z};
  else compile(s, compiledNormal, x, y, z);
}
void glVertex3f(GlContextState& s, bool run, GLfloat x, GLfloat y, GLfloat z) {
  if (run) addVertex(s, x, y, z);
  else compile(s, compiledVertex, x, y, z);
}
void glLoadIdentity(GlContextState& s, bool) { s.currentMatrix() = Matrix::identity(); }
void glPushMatrix(GlContextState& s, bool) {
  std::vector<Matrix>& stack = s.matrixMode == GL_PROJECTION ? s.projectionStack : s.modelviewStack;
  std::size_t limit = s.matrixMode == GL_PROJECTION ? projectionStackLimit : modelviewStackLimit;
  if (stack.size() >= limit) ++s.stackErrors;
  else stack.push_back(stack.back());
}
void glPopMatrix(GlContextState& s, bool) {
  std::vector<Matrix>& stack = s.matrixMode == GL_PROJECTION ? s.projectionStack : s.modelviewStack;
  if (stack.size() <= 1) ++s.stackErrors;
  else stack.pop_back();
}
void glFlush(GlContextState&, bool) {}
void glFrustum(GlContextState& s, bool, GLdouble left, GLdouble right, GLdouble bottom,
               GLdouble top, GLdouble zNear, GLdouble zFar) {
  s.currentMatrix() = s.currentMatrix() * Matrix::frustum(left, right, bottom, top, zNear, zFar);
}
GLuint glGenLists(GlContextState& s, bool, GLsizei range) {
  if (range <= 0) return 0;
  // The lowest block of names not in use, as a GL may hand out.
  GLuint first = 1;
  for (;;) {
    bool free = true;
    for (GLsizei i = 0; i < range && free; ++i) free = s.lists.count(first + i) == 0;
    if (free) break;
    ++first;
  }
  for (GLsizei i = 0; i < range; ++i) s.lists[first + i];
  return first;
}
void glNewList(GlContextState& s, bool, GLuint list, GLenum mode) {
  if (list == 0 || mode != GL_COMPILE) return;
  s.lists[list].clear();
  s.compilingList = list;
}
void glEndList(GlContextState& s, bool) { s.compilingList = 0; }
void glCallList(GlContextState& s, bool, GLuint list) {
  auto found = s.lists.find(list);
  if (found == s.lists.end()) return;
  const int replay = s.replayCount++;
  for (const CompiledCall& call : found->second) runCompiled(s, call, replay);
}
void glDeleteLists(GlContextState& s, bool, GLuint list, GLsizei range) {
  for (GLsizei i = 0; i < range; ++i) s.lists.erase(list + i);
}
void glMaterialfv(GlContextState& s, bool, GLenum, GLenum pname, const GLfloat* params) {
  if (pname != GL_DIFFUSE || params == nullptr) return;
  s.diffuse = params;
}
void glLightfv(GlContextState&, bool, GLenum, GLenum, const GLfloat*) {}
void glLightModelfv(GlContextState&, bool, GLenum, const GLfloat*) {}
void glViewport(GlContextState&, bool, GLfloat, GLfloat, GLfloat, GLfloat) {}
void glutInit(GlContextState& s, bool, int* argc, char** argv) { startWindowing(s.window, argc, argv); }
void glutInitWindowPosition(GlContextState& s, bool, int x, int y) { askForWindowPosition(s.window, x, y); }
void glutInitWindowSize(GlContextState& s, bool, int width, int height) {
  askForWindowSize(s.window, width, height);
}
void glutInitDisplayMode(GlContextState& s, bool, unsigned int mode) { askForDisplayMode(s.window, mode); }
int glutCreateWindow(GlContextState& s, bool, const char* title) {
  static const WindowSystem* const systems[] = {&recordingWindowSystem};
  return createWindow(s.window, title, systems);
}
void glutDisplayFunc(GlContextState& s, bool, void (*callback)()) { s.window.callbacks.display = callback; }
void glutIdleFunc(GlContextState& s, bool, void (*callback)()) { s.window.callbacks.idle = callback; }
void glutReshapeFunc(GlContextState& s, bool, void (*callback)(int, int)) {
  s.window.callbacks.reshape = callback;
}
void glutKeyboardFunc(GlContextState& s, bool, void (*callback)(unsigned char, int, int)) {
  s.window.callbacks.keyboard = callback;
}
void glutMainLoop(GlContextState& s, bool) { runMainLoop(s.window); }
void glutPostRedisplay(GlContextState& s, bool) { postRedisplay(s.window); }
void glutSwapBuffers(GlContextState& s, bool) { swapWindowBuffers(s.window); }
const char* tinyglWindowFailureReason(GlContextState& s, bool) { return windowFailureReason(s.window); }

}  // namespace model

namespace {

// The arguments come as a parenthesised list. __VA_OPT__ drops the comma when that list is empty,
// so glEnd gives (call) and not (call, ).
#define RECORDING_WITH_CALL(...) (call __VA_OPT__(, ) __VA_ARGS__)
#define RECORDING_MODEL_CALL(...) (*context, run __VA_OPT__(, ) __VA_ARGS__)
// The call is recorded before its model runs, so glutMainLoop's entry comes ahead of those its
// callbacks make. The return also serves void operations, as a void function may return a void
// call.
#define RECORDING_ENTRY(result, operation, parameters, arguments) \
  result record_##operation TINYGL_WITH_CONTEXT parameters {      \
    RecordedCall call;                                            \
    call.name = #operation;                                       \
    call.context = context;                                       \
    addArguments RECORDING_WITH_CALL arguments;                   \
    const bool run = record(*context, call);                      \
    return model::operation RECORDING_MODEL_CALL arguments;       \
  }

TINYGL_OPERATIONS(RECORDING_ENTRY)
#undef RECORDING_ENTRY
#undef RECORDING_MODEL_CALL
#undef RECORDING_WITH_CALL

GlContext createRecordingContext(Library*) {
  // A failed allocation gives the caller a null context to test for instead of an exception.
  GlContextState* s = new (std::nothrow) GlContextState;
  if (s == nullptr) return nullptr;
  s->options = nextRecordingOptions;
  s->script = nextScript;
  s->matrixMode = GL_MODELVIEW;
  s->shadeModel = GL_SMOOTH;
  // Each stack needs its first matrix from the start, since the matrix operations read back() at
  // once.
  s->modelviewStack = {Matrix::identity()};
  s->projectionStack = {Matrix::identity()};
  lastContext = s;
  return s;
}

void destroyRecordingContext(GlContext context) {
  if (context->log != nullptr) std::fprintf(context->log, "destroyGlContext\n");
  letGoOfTheWindow(context->window);
  if (lastContext == context) lastContext = nullptr;
  delete context;
}

#define RECORDING_TABLE_ENTRY(result, name, parameters, arguments) &record_##name,
constexpr TinyglFunctions recordingFunctions = {
    &createRecordingContext, &destroyRecordingContext,
    TINYGL_OPERATIONS(RECORDING_TABLE_ENTRY)};
#undef RECORDING_TABLE_ENTRY

}  // namespace

RecordingOptions nextRecordingOptions;
ScriptedRun nextScript;

const LibraryHeader recordingLibraryHeader = {libraryMagic, tinyglLibraryName,
                                              tinyglInterfaceVersion, &recordingFunctions};

Library* recordingLibrary() {
  // Static, so the returned address stays valid and each caller gets the same library.
  static Library library = {&recordingLibraryHeader, nullptr};
  return &library;
}

GlContextState& recording() {
  // A test that asks with no live context stops here rather than reading through null.
  if (lastContext == nullptr) std::abort();
  return *lastContext;
}

// Any mode but GL_PROJECTION means the modelview. The reference does not outlast a push or pop,
// which can move or remove the matrix.
Matrix& GlContextState::currentMatrix() {
  return matrixMode == GL_PROJECTION ? projectionStack.back() : modelviewStack.back();
}

// Drops what a frame gathered and restarts replay numbers at 0; display lists, matrices, material
// and the error and call counts carry on.
void GlContextState::forgetFrame() {
  calls.clear();
  primitives.clear();
  replayCount = 0;
}
