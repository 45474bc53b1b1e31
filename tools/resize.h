// Pictures made smaller, larger or put together, for the README's pictures
// that are not plain crops.
#pragma once

#include "harness/picture.h"

// Each 2 x 2 block of pixels as their average, channel by channel, rounded.
Picture halfSize(const Picture& picture);
// Each pixel as a 2 x 2 block, so that single pixels stay sharp.
Picture doubled(const Picture& picture);
// `left` and `right` side by side, of the same height.
Picture sideBySide(const Picture& left, const Picture& right);
