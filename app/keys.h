#pragma once

// The keyboard callback: RETURN toggles smooth shading, SPACE grey faces,
// the digits from 1 choose a solid of the solid table, ESC ends the program.
void onKey(unsigned char key, int x, int y);
