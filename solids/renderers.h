// The five solid renderers. Each builds one morphed face into a display
// list and draws it once per face of its solid, under the face's rotations
// and colour. Each leaves the stack depth as it found it but may leave
// rotations on the current matrix.
#pragma once

void renderTetrahedron();
void renderCube();
void renderOctahedron();
void renderDodecahedron();
void renderIcosahedron();
