// The face each solid's renderer compiles, by the number activeSolid gives
// the solid (slot 0 unused).
#pragma once

#include "solids/solid_faces.h"
#include "solids/square_face.h"

inline void (*const faceOf[])() = {nullptr, emitTetrahedronFace, emitSquareFace,
                                   emitOctahedronFace, emitDodecahedronFace, emitIcosahedronFace};
