#pragma once

// The keyboard callback: RETURN toggles smooth shading, SPACE grey faces,
// 1 to 5 choose the solid, ESC ends the program.
void onKey(unsigned char key, int x, int y);
