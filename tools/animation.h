// Animated pictures written with libwebp's animation encoder, lossless, so
// that no pixel of a frame is altered.
#pragma once

#include <string>
#include <vector>

#include "harness/picture.h"

// Writes the frames, all of one size, each shown for `frameMilliseconds`,
// looping for ever, whole or not at all: empty, or why not.
std::string writeAnimation(const std::string& path, const std::vector<Picture>& frames, int frameMilliseconds);
