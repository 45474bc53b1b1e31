// The morphing square face of the cube, x and y from -1 to 1 at distance 1.
#pragma once

// Emits meshDivisions quad strips from y = -1 upwards, morphed by
// bulgeFactor.
void emitSquareFace();
