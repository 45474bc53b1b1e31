// What a face colour looks like once lit: the lights and the ambient add
// grey, so the hue is the colour minus its smallest channel.
#pragma once

#include <cstdint>

enum HueClass { black, achromaticDark, achromaticBright, red, green, blue, cyan, yellow, magenta, hueClassCount };

// A pixel, 0xRRGGBB.
HueClass classify(std::uint32_t pixel);
const char* hueName(int hue);
