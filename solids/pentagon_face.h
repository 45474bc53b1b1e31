// The morphing regular pentagonal face of the dodecahedron, edge length 1.
#pragma once

// One mesh step from the face centre towards each corner; entry 5 is corner
// 0 again, computed from its own angle.
struct PentagonCorners {
  float x[6];
  float y[6];
};

// The table at meshDivisions.
PentagonCorners pentagonCorners();

// Emits 5 × meshDivisions triangle strips, ring by ring and within a ring
// sector by sector, morphed by bulgeFactor. The face's distance from the
// centre, its bulge coefficient and its corner table are worked out anew at
// every call.
void emitPentagonFace();
