// tinygl.library: OpenGL 1.1 and GLUT-style windowing, every operation taking
// the GlContext first. This is the library's interface as both sides see it:
// the program's binding calls through the table, and each library fills it
// (the backends in the folders beside this one, the recording library of the
// tests, the do-nothing library). What a backend must do beyond passing the
// calls on is written in README.md beside this header. The enumerants the
// program speaks are in enumerants.h.
#pragma once

struct Library;

typedef unsigned int GLenum;
typedef unsigned int GLbitfield;
typedef unsigned int GLuint;
typedef int GLint;
typedef int GLsizei;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;
typedef double GLclampd;

typedef struct GlContextState* GlContext;

inline constexpr const char* tinyglLibraryName = "tinygl.library";

// The version of the interface this header describes; the program asks for
// it or later.
inline constexpr int tinyglInterfaceVersion = 50;

// The display-mode bits of glutInitDisplayMode, with GLUT's values.
inline constexpr unsigned int tinyglModeRgb = 0;
inline constexpr unsigned int tinyglModeDouble = 2;
inline constexpr unsigned int tinyglModeDepth = 16;

#define TINYGL_WITH_CONTEXT(...) \
  ([[maybe_unused]] GlContext context __VA_OPT__(, ) __VA_ARGS__)

// X(result, name, parameters, arguments). The GL operations, with OpenGL
// 1.1's meaning.
#define TINYGL_GL_OPERATIONS(X)                                               \
  X(void, glEnable, (GLenum cap), (cap))                                      \
  X(void, glShadeModel, (GLenum mode), (mode))                                \
  X(void, glMatrixMode, (GLenum mode), (mode))                                \
  X(void, glClear, (GLbitfield mask), (mask))                                 \
  X(void, glHint, (GLenum target, GLenum mode), (target, mode))               \
  X(void, glBegin, (GLenum mode), (mode))                                     \
  X(void, glEnd, (), ())                                                      \
  X(void, glClearColor, (GLclampf red, GLclampf green, GLclampf blue,         \
                         GLclampf alpha), (red, green, blue, alpha))          \
  X(void, glClearDepth, (GLclampd depth), (depth))                            \
  X(void, glColor3f, (GLfloat red, GLfloat green, GLfloat blue),              \
    (red, green, blue))                                                       \
  X(void, glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z),        \
    (angle, x, y, z))                                                         \
  X(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))         \
  X(void, glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))             \
  X(void, glNormal3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))           \
  X(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))           \
  X(void, glLoadIdentity, (), ())                                             \
  X(void, glPushMatrix, (), ())                                               \
  X(void, glPopMatrix, (), ())                                                \
  X(void, glFlush, (), ())                                                    \
  X(void, glFrustum, (GLdouble left, GLdouble right, GLdouble bottom,         \
                      GLdouble top, GLdouble zNear, GLdouble zFar),           \
    (left, right, bottom, top, zNear, zFar))                                  \
  X(GLuint, glGenLists, (GLsizei range), (range))                             \
  X(void, glNewList, (GLuint list, GLenum mode), (list, mode))                \
  X(void, glEndList, (), ())                                                  \
  X(void, glCallList, (GLuint list), (list))                                  \
  X(void, glDeleteLists, (GLuint list, GLsizei range), (list, range))         \
  X(void, glMaterialfv, (GLenum face, GLenum pname, const GLfloat* params),   \
    (face, pname, params))                                                    \
  X(void, glLightfv, (GLenum light, GLenum pname, const GLfloat* params),     \
    (light, pname, params))                                                   \
  X(void, glLightModelfv, (GLenum pname, const GLfloat* params),              \
    (pname, params))

// The operations a backend adapts: the viewport taken as floats, and the
// window system.
#define TINYGL_WINDOW_OPERATIONS(X)                                           \
  X(void, glViewport, (GLfloat x, GLfloat y, GLfloat width, GLfloat height),  \
    (x, y, width, height))                                                    \
  X(void, glutInit, (int* argc, char** argv), (argc, argv))                   \
  X(void, glutInitWindowPosition, (int x, int y), (x, y))                     \
  X(void, glutInitWindowSize, (int width, int height), (width, height))       \
  X(void, glutInitDisplayMode, (unsigned int mode), (mode))                   \
  X(int, glutCreateWindow, (const char* title), (title))                      \
  X(void, glutDisplayFunc, (void (*callback)()), (callback))                  \
  X(void, glutIdleFunc, (void (*callback)()), (callback))                     \
  X(void, glutReshapeFunc, (void (*callback)(int, int)), (callback))          \
  X(void, glutKeyboardFunc, (void (*callback)(unsigned char, int, int)),      \
    (callback))                                                               \
  X(void, glutMainLoop, (), ())                                               \
  X(void, glutPostRedisplay, (), ())                                          \
  X(void, glutSwapBuffers, (), ())                                            \
  X(const char*, tinyglWindowFailureReason, (), ())

#define TINYGL_OPERATIONS(X) TINYGL_GL_OPERATIONS(X) TINYGL_WINDOW_OPERATIONS(X)

// A backend writes its window operations itself, as adapted_NAME each; this
// declares them.
#define TINYGL_DECLARE_ADAPTED(result, name, parameters, arguments) \
  result adapted_##name TINYGL_WITH_CONTEXT parameters;
#define TINYGL_DECLARE_ADAPTED_OPERATIONS TINYGL_WINDOW_OPERATIONS(TINYGL_DECLARE_ADAPTED)
// ...and these are they as the window part of a TinyglFunctions initialiser.
#define TINYGL_ADAPTED_ENTRY(result, name, parameters, arguments) &adapted_##name,
#define TINYGL_ADAPTED_OPERATIONS TINYGL_WINDOW_OPERATIONS(TINYGL_ADAPTED_ENTRY)

struct TinyglFunctions {
  GlContext (*createGlContext)(Library* library);
  void (*destroyGlContext)(GlContext context);
#define TINYGL_TABLE_ENTRY(result, name, parameters, arguments) \
  result(*name) TINYGL_WITH_CONTEXT parameters;
  TINYGL_OPERATIONS(TINYGL_TABLE_ENTRY)
#undef TINYGL_TABLE_ENTRY
};

// True when no entry of `table` is null: a library's table is checked so
// before a call goes through it.
inline bool hasEveryOperation(const TinyglFunctions& table) {
  bool complete = table.createGlContext != nullptr && table.destroyGlContext != nullptr;
#define TINYGL_CHECK_ENTRY(result, name, parameters, arguments) \
  complete = complete && table.name != nullptr;
  TINYGL_OPERATIONS(TINYGL_CHECK_ENTRY)
#undef TINYGL_CHECK_ENTRY
  return complete;
}
