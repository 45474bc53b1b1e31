// The morphing equilateral triangular face of the tetrahedron, octahedron
// and icosahedron.
#pragma once

// Emits meshDivisions triangle strips, row i holding 2i + 1 vertices from
// the right edge to the left, morphed by bulgeFactor.
void emitTriangleFace(double edgeLength, float apexHeight, float faceDistance,
                      float cornerRadiusSquared);
