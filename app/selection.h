// Which solid is shown, and how its faces are coloured and shaded.
#pragma once

using SolidRenderer = void (*)();

// 1 tetrahedron, 2 cube, 3 octahedron, 4 dodecahedron, 5 icosahedron.
extern int activeSolid;
extern SolidRenderer solidRenderer;
extern int meshDivisions;
extern float bulgeAmplitude;
extern int greyFaces;
extern int smoothShading;

// Installs the renderer, mesh divisions, bulge amplitude and face colours of
// activeSolid, paints every face grey when greyFaces is set, and sets the
// shade model.
void applySolidSelection();
