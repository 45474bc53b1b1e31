// A tinygl.library for tests: it records every call with its exact
// arguments, models what the program relies on (matrix stacks, display
// lists, material, shade model, enables), and carries out the window
// operations through the window policy over a window system of its own,
// whose events come from a script (scripted_events.h).
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/libraries/library.h"
#include "platform/tinygl/enumerants.h"
#include "platform/policy/scripted_events.h"
#include "platform/policy/window_state.h"
#include "tests/recording/matrix.h"

struct RecordedCall {
  const char* name = nullptr;
  int argumentCount = 0;
  double arguments[6] = {};  // every number as passed, floats widened exactly
  char kinds[6] = {};  // 'u' unsigned, 'i' int, 'f' float, 'd' double, 'p' pointer, 's' text
  const void* pointer = nullptr;  // the float array or callback passed
  int valueCount = 0;
  GLfloat values[4] = {};  // the floats read through `pointer`
  bool compiled = false;   // recorded into a display list, not executed
  GlContext context = nullptr;  // the context the call came with

  float floatArgument(int i) const { return static_cast<float>(arguments[i]); }
  std::string text() const;  // for example "glRotatef(100, 1, 0, 0)"
};

std::vector<std::string> callTexts(const std::vector<RecordedCall>& calls);

struct DrawnVertex {
  Vector3 position;  // eye space
  Vector3 normal;    // eye space, as GL would have it before normalising
  Vector3 objectNormal;
};

// One glBegin/glEnd primitive as drawn.
struct DrawnPrimitive {
  GLenum mode;
  int replay;  // which glCallList of the frame drew it; -1 outside lists
  const GLfloat* diffuse;
  GLenum shadeModel;
  std::vector<DrawnVertex> vertices;
};

struct RecordingOptions {
  bool keepCalls = true;       // keep every call in `calls`
  bool keepPrimitives = true;  // keep the drawn geometry in `primitives`
  bool logCompiled = true;     // write the calls compiled into lists to the log
};

struct CompiledCall {
  int operation;
  float x, y, z;
};

struct GlContextState {
  RecordingOptions options;
  ScriptedRun script;  // what the window's events are (scripted_events.h)
  std::vector<RecordedCall> calls;
  long long callCount = 0;
  int foreignContextCalls = 0;  // calls that came with another context
  long long nonFiniteCalls = 0;  // calls with a NaN or an infinity among their numbers

  // The model.
  GLenum matrixMode;
  std::vector<Matrix> modelviewStack;
  std::vector<Matrix> projectionStack;
  std::map<GLuint, std::vector<CompiledCall>> lists;
  GLuint compilingList = 0;
  const GLfloat* diffuse = nullptr;
  GLenum shadeModel;
  std::vector<GLenum> enabled;
  Vector3 currentNormal = {0.0, 0.0, 1.0};
  bool insidePrimitive = false;
  int replayCount = 0;
  std::vector<DrawnPrimitive> primitives;
  int stackErrors = 0;  // pops of an empty stack, pushes past GL's limit

  // The window, as the policy keeps it.
  WindowState window;

  std::FILE* log = nullptr;  // the module writes each call here as it comes

  Matrix& currentMatrix();
  const Matrix& modelview() const { return modelviewStack.back(); }
  const Matrix& projection() const { return projectionStack.back(); }
  void forgetFrame();  // drops recorded calls and geometry
};

// The library as linked into a test: its header and a Library to hand to
// useGlLibrary.
Library* recordingLibrary();
extern const LibraryHeader recordingLibraryHeader;

// The context the recording library made last, with what it recorded.
GlContextState& recording();

// The library's window system: a window without a user, whose events come
// from the script of the context that makes it, and whose frames nobody
// sees (recording_window.cpp).
extern const WindowSystem recordingWindowSystem;

// Settings for the next context the library makes.
extern RecordingOptions nextRecordingOptions;
extern ScriptedRun nextScript;
