// The triangular face shared by the tetrahedron and the octahedron: edge
// length 2, and the tilts that place its copies.
#pragma once

inline constexpr double edgeTwoLength = 2.0;
inline constexpr float edgeTwoApexHeight = 1.1547005f;  // 2/√3

inline constexpr float steepTilt = -109.47122f;    // -arccos(-1/3) in degrees
inline constexpr float shallowTilt = -70.528778f;  // -arccos(1/3)
inline constexpr float halfRootThree = 0.8660254f;
