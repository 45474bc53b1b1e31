// The GL state that stays fixed for the whole run: clear values, two
// directional lights fixed in eye space, two-sided lighting, the material's
// shine.
#pragma once

#include "solids/face_state.h"

extern const GLfloat faceShininess;
extern const RgbaColour faceSpecular;
extern const RgbaColour lightAmbient;
extern const RgbaColour lightDiffuse;
extern const GLfloat keyLightPosition[4];
extern const GLfloat fillLightPosition[4];
extern const RgbaColour sceneAmbient;
extern const GLfloat twoSidedLighting;

// Must run while the modelview matrix is the identity, so that the lights'
// positions are taken in eye space.
void setFixedGlState();
