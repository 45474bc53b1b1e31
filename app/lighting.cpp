/*
 * Holds the light and material values and sends them to GL once, after clearing and showing a
 * black frame. It needs a current GL context, and nothing here is set again per frame.
 */
#include "app/lighting.h"

#include "gl/gl.h"

const GLfloat faceShininess = 60.0f;
const RgbaColour faceSpecular = {0.7f, 0.7f, 0.7f, 1.0f};
const RgbaColour lightAmbient = {0.0f, 0.0f, 0.0f, 1.0f};
const RgbaColour lightDiffuse = {1.0f, 1.0f, 1.0f, 1.0f};
// The fourth component of 0 makes this a direction, not a point.
const GLfloat keyLightPosition[4] = {1.0f, 1.0f, 1.0f, 0.0f};
const GLfloat fillLightPosition[4] = {-1.0f, -1.0f, 1.0f, 0.0f};
const RgbaColour sceneAmbient = {0.5f, 0.5f, 0.5f, 1.0f};
const GLfloat twoSidedLighting = 1.0f;

namespace {

void setLight(GLenum light, const GLfloat* position) {
  glLightfv(light, GL_AMBIENT, lightAmbient);
  glLightfv(light, GL_DIFFUSE, lightDiffuse);
  glLightfv(light, GL_POSITION, position);
}

}  // namespace

void setFixedGlState() {
  glClearDepth(1.0);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glColor3f(1.0f, 1.0f, 1.0f);

  // Black from the start, before the first frame is drawn.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFlush();
  glutSwapBuffers();

  // GL transforms a light's position by the modelview matrix current at this call and keeps the
  // result.
  setLight(GL_LIGHT0, keyLightPosition);
  setLight(GL_LIGHT1, fillLightPosition);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, sceneAmbient);
  glLightModelfv(GL_LIGHT_MODEL_TWO_SIDE, &twoSidedLighting);

  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  glEnable(GL_DEPTH_TEST);
  // placeSolid scales the solid, which would otherwise change the normals' length and so the
  // brightness.
  glEnable(GL_NORMALIZE);

  glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, &faceShininess);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, faceSpecular);

  glHint(GL_FOG_HINT, GL_FASTEST);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
}
