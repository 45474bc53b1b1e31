/*
 * Holds the one FaceState object that the header's references alias.
 */
#include "solids/face_state.h"

FaceState faceState;
