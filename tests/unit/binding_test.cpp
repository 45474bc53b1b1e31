// The binding hands every operation to the library with the one context
// first, and a library without a context leaves the program harmless.
#include <gtest/gtest.h>

#include "gl/gl.h"
#include "tests/unit/program_fixture.h"

namespace {

// These tests drive the gl and glut functions through the binding and look at what the recording
// library received. callEveryOperation and operationNames follow the same table, so call i is
// checked against name i; a new operation needs its call at the matching place. One test swaps in
// a library that yields no context and puts the fixture's context back afterwards. The last leaves
// the binding aside and checks hasEveryOperation on copies of the recording table.
void noCallback() {}
void noReshape(int, int) {}
void noKey(unsigned char, int, int) {}

// None of these values is exact in binary, so 0.1f is recorded as 0.100000001. The array's address
// is compared too.
const GLfloat someColour[4] = {0.1f, 0.2f, 0.3f, 0.4f};

// Every operation of the library once, in the order of its table.
void callEveryOperation() {
  glEnable(GL_LIGHTING);
  glShadeModel(GL_FLAT);
  glMatrixMode(GL_PROJECTION);
  glClear(GL_COLOR_BUFFER_BIT);
  glHint(GL_FOG_HINT, GL_FASTEST);
  glBegin(GL_TRIANGLE_STRIP);
  glEnd();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClearDepth(1.0);
  glColor3f(1.0f, 1.0f, 1.0f);
  glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
  glTranslatef(1.0f, 2.0f, 3.0f);
  glScalef(1.0f, 2.0f, 3.0f);
  glNormal3f(0.0f, 0.0f, 1.0f);
  glVertex3f(1.0f, 2.0f, 3.0f);
  glLoadIdentity();
  glPushMatrix();
  glPopMatrix();
  glFlush();
  glFrustum(-1.0, 1.0, -1.0, 1.0, 5.0, 15.0);
  // The list's number is passed on to the calls below; without a context it is 0, and they must
  // put up with that.
  GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glEndList();
  glCallList(list);
  glDeleteLists(list, 1);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, someColour);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, someColour);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, someColour);
  glViewport(0.0f, 0.0f, 640.0f, 480.0f);
  glutInit(nullptr, nullptr);
  glutInitWindowPosition(0, 0);
  glutInitWindowSize(640, 480);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutCreateWindow("title");
  glutDisplayFunc(noCallback);
  glutIdleFunc(noCallback);
  glutReshapeFunc(noReshape);
  glutKeyboardFunc(noKey);
  glutMainLoop();
  glutPostRedisplay();
  glutSwapBuffers();
  tinyglWindowFailureReason();
}

#define OPERATION_NAME(result, name, parameters, arguments) #name,
// The table macro applies OPERATION_NAME to each entry, which turns the entry's name into a string
// and drops the rest.
const std::vector<std::string> operationNames = {TINYGL_OPERATIONS(OPERATION_NAME)};
#undef OPERATION_NAME

using BindingTest = ProgramTest;

TEST_F(BindingTest, EveryOperationReachesTheLibraryWithTheContextFirst) {
  callEveryOperation();

  const std::vector<RecordedCall>& calls = gl().calls;
  ASSERT_EQ(calls.size(), operationNames.size());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].name, operationNames[i]);
    // Checked call by call, so a failure names the operation that got the wrong context.
    EXPECT_EQ(calls[i].context, glContext) << calls[i].name;
  }
  EXPECT_EQ(gl().foreignContextCalls, 0);
}

TEST_F(BindingTest, ArgumentsArriveUnchanged) {
  glRotatef(-109.47122f, 0.5f, -0.8660254f, 0.0f);
  glFrustum(-1.0, 1.0, -1.0, 1.0, 5.0, 15.0);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, someColour);
  // Floats are recorded with nine significant digits, enough to tell any two apart. Shininess is a
  // single value, so just the first of the four colours is read.
  EXPECT_EQ(recordedTexts(), (std::vector<std::string>{
                                 "glRotatef(-109.471222, 0.5, -0.866025388, 0)",
                                 "glFrustum(-1, 1, -1, 1, 5, 15)",
                                 "glMaterialfv(0x408, 0x1601, {0.100000001})"}));
  // The library must get the caller's own pointer, not one to a copy.
  EXPECT_EQ(gl().calls[2].pointer, someColour);
}

// A library whose context cannot be made: the calls are answered with
// nothing, so window creation fails and the program takes its failure path.
GlContext noContext(Library*) { return nullptr; }

TEST_F(BindingTest, WithoutAContextEveryOperationDoesNothing) {
  // A copy, so that the recording library's own table stays whole for the other tests; just the
  // entry that makes contexts is replaced.
  TinyglFunctions functions =
      *static_cast<const TinyglFunctions*>(recordingLibraryHeader.interface);
  functions.createGlContext = noContext;
  const LibraryHeader header = {libraryMagic, tinyglLibraryName, tinyglInterfaceVersion, &functions};
  Library library = {&header, nullptr};
  // Kept because useGlLibrary overwrites glContext, and both the call count below and the
  // fixture's release need the old one.
  GlContext recordingContext = glContext;

  useGlLibrary(&library);
  EXPECT_EQ(glContext, nullptr);
  callEveryOperation();
  glutInit(nullptr, nullptr);
  // Zero is what the program takes as a failed window, so the missing context leads to its
  // ordinary failure path.
  EXPECT_EQ(glutCreateWindow("title"), 0);
  EXPECT_EQ(glGenLists(1), 0u);
  EXPECT_EQ(tinyglWindowFailureReason(), nullptr);
  EXPECT_EQ(recordingContext->callCount, 0);

  glContext = recordingContext;  // for the fixture to release
}

// A table is complete only when every entry is there: one empty entry,
// wherever it is, makes it incomplete.
TEST(TableCheck, AnyOneEmptyEntryMakesATableIncomplete) {
  using Emptying = void (*)(TinyglFunctions&);
#define TINYGL_EMPTYING(result, name, parameters, arguments) [](TinyglFunctions& t) { t.name = nullptr; },
  // The two context functions are not part of TINYGL_OPERATIONS, so their entries are written out
  // by hand.
  const Emptying emptyings[] = {[](TinyglFunctions& t) { t.createGlContext = nullptr; },
                                [](TinyglFunctions& t) { t.destroyGlContext = nullptr; },
                                TINYGL_OPERATIONS(TINYGL_EMPTYING)};
#undef TINYGL_EMPTYING
  const TinyglFunctions& whole = *static_cast<const TinyglFunctions*>(recordingLibraryHeader.interface);
  ASSERT_TRUE(hasEveryOperation(whole));
  // The table holds nothing but pointers, so its size divided by a pointer's is its number of
  // entries. An entry added outside the macro fails here until it gets a line above.
  ASSERT_EQ(sizeof emptyings / sizeof emptyings[0], sizeof whole / sizeof(void*)) << "an entry left out";
  for (std::size_t entry = 0; entry < sizeof emptyings / sizeof emptyings[0]; ++entry) {
    // A fresh copy each round, so exactly one entry is empty at a time.
    TinyglFunctions table = whole;
    emptyings[entry](table);
    EXPECT_FALSE(hasEveryOperation(table)) << "entry " << entry << " empty";
  }
}

}  // namespace
