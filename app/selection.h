// Which solid is shown, and how its faces are coloured and shaded.
#pragma once

using SolidRenderer = void (*)();

struct SelectionState {
  int activeSolid = 0;  // entry activeSolid - 1 of the solid table; 1 is the tetrahedron
  SolidRenderer solidRenderer = nullptr;
  float bulgeAmplitude = 0.0f;
  int greyFaces = 0;
  int smoothShading = 1;
};

// `selectionState = {}` puts all of it back as it is at load.
extern SelectionState selectionState;

inline int& activeSolid = selectionState.activeSolid;
inline SolidRenderer& solidRenderer = selectionState.solidRenderer;
inline float& bulgeAmplitude = selectionState.bulgeAmplitude;
inline int& greyFaces = selectionState.greyFaces;
inline int& smoothShading = selectionState.smoothShading;

// Installs the renderer, mesh divisions, bulge amplitude and face colours of
// activeSolid, paints every face grey when greyFaces is set, and sets the
// shade model.
void applySolidSelection();
