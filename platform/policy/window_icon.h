// The window's icon, made at build time from the project's icon: width,
// height, then width × height pixels as 0xAARRGGBB, for each size.
#pragma once

#include <cstddef>
#include <cstdint>

extern const std::uint32_t windowIcon[];
extern const std::size_t windowIconLength;
