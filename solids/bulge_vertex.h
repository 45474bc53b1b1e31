// The morph shared by every face: a point of the face plane is moved along
// its ray from the solid's centre, and its normal found by finite
// differences.
#pragma once

// Emits glNormal3f and glVertex3f for face-plane point (x, y) of a face
// lying at faceDistance, morphed by the face's bulgeCoefficient (bulgeFactor
// over the squared corner radius). Called between glBegin and glEnd.
void bulgeVertex(float x, float y, float faceDistance, float bulgeCoefficient);
