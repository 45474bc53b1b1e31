// The one face each renderer compiles into its display list, with the
// renderer's own parameters, as a procedure of its own: the renderers build
// it every frame, and the benchmarks time it alone.
#pragma once

void emitTetrahedronFace();
void emitOctahedronFace();
void emitDodecahedronFace();
void emitIcosahedronFace();
// The cube's face is emitSquareFace (solids/square_face.h).
