// All program-wide state at once.
#pragma once

// Puts every program-wide variable back to its value at load: the frame
// loop's, the selection's and the faces'.
void resetProgramState();
