// The angles and axes that place copies of a triangular face.
#pragma once

inline constexpr float tiltArccosMinusThird = -109.47122f;  // -arccos(-1/3) in degrees
inline constexpr float tiltArccosThird = -70.528778f;       // -arccos(1/3)
inline constexpr float sin60 = 0.8660254f;                  // the axes lie at ±60° from y
