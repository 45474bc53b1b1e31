#include "app/frame_loop.h"

#include <cmath>

#include "app/selection.h"
#include "gl/gl.h"
#include "solids/face_state.h"

FrameState frameState;

namespace {

constexpr GLbitfield colourAndDepth = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;

// Scale, drift, spin and bulge of the solid at clock t. The drift is scaled
// by the same x factor, so the solid's path on screen does not depend on the
// window's size.
void placeSolid(float t) {
  double width = viewportWidth;
  double height = viewportHeight;
  float scaleX = static_cast<float>((height * 0.3) / width);
  glScalef(scaleX, 0.3f, 0.3f);

  double sinePhase = std::sin(static_cast<double>(t) * 1.11);
  double cosinePhase = std::cos((static_cast<double>(t) * 1.25) * 1.11);
  float driftX = static_cast<float>(((width * 2.5) / height) * sinePhase);
  float driftY = static_cast<float>(cosinePhase * 2.5);
  glTranslatef(driftX, driftY, 0.0f);

  glRotatef(t * 100.0f, 1.0f, 0.0f, 0.0f);
  glRotatef(t * 95.0f, 0.0f, 1.0f, 0.0f);
  glRotatef(t * 90.0f, 0.0f, 0.0f, 1.0f);
}

float bulgeAt(float t) {
  return static_cast<float>(((std::sin(static_cast<double>(t)) + 1.0 / 3.0) * 0.8) *
                            static_cast<double>(bulgeAmplitude));
}

// Until the window has a size there is nothing to scale the solid to: such a
// frame is cleared and shown without the solid.
bool windowHasArea() { return viewportWidth > 0 && viewportHeight > 0; }

// The clock is a float, so its step of 0.05 rounds to the float spacing at
// its size: from 16384 on the step would be 1.6 % long, later short, and at
// 2^20 it would stand still. Before it gets there it steps back by 3600, a
// multiple of 72: the three angles (100, 95 and 90 times the clock) move by
// whole turns, and only the bulge and the drift skip a few frames' worth.
// The subtraction is exact, since both sides are multiples of 2^-9.
constexpr float clockLimit = 16384.0f;
constexpr float clockStepBack = 3600.0f;

float advancedClock(float t) {
  const float next = static_cast<float>(static_cast<double>(t) + 0.05);
  return next >= clockLimit ? next - clockStepBack : next;
}

}  // namespace

void renderFrame() {
  float t = animationClock;
  glClear(colourAndDepth);
  if (windowHasArea()) {
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -10.0f);
    placeSolid(t);
    bulgeFactor = bulgeAt(t);
    solidRenderer();
    glPopMatrix();
  }
  glFlush();
  glutSwapBuffers();
  animationClock = advancedClock(t);
}

void onReshape(int width, int height) {
  viewportWidth = width;
  viewportHeight = height;
  glViewport(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1.0, 1.0, -1.0, 1.0, 5.0, 15.0);
  glMatrixMode(GL_MODELVIEW);
}

void onIdle() { glutPostRedisplay(); }
