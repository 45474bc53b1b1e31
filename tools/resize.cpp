/*
 * Builds new pictures row by row from existing ones, halving, doubling or joining them.
 */
#include "tools/resize.h"

#include <cstdint>

Picture halfSize(const Picture& picture) {
  Picture half;
  // An odd last column or row is dropped: a width of 641 gives 320.
  half.width = picture.width / 2;
  half.height = picture.height / 2;
  for (int y = 0; y < half.height; ++y)
    for (int x = 0; x < half.width; ++x) {
      const std::uint32_t block[] = {picture.at(2 * x, 2 * y), picture.at(2 * x + 1, 2 * y),
                                     picture.at(2 * x, 2 * y + 1), picture.at(2 * x + 1, 2 * y + 1)};
      std::uint32_t pixel = 0;
      for (int shift : {16, 8, 0}) {
        std::uint32_t sum = 2;  // rounds the average to the nearest
        for (std::uint32_t p : block) sum += p >> shift & 0xFF;
        // Values 10, 11, 11, 11 sum to 45 with the starting 2, and 45 / 4 gives 11.
        pixel |= (sum / 4) << shift;
      }
      half.pixels.push_back(pixel);
    }
  return half;
}

Picture doubled(const Picture& picture) {
  Picture twice;
  twice.width = picture.width * 2;
  twice.height = picture.height * 2;
  // Integer division makes columns 0 and 1 both read source column 0, and rows likewise.
  for (int y = 0; y < twice.height; ++y)
    for (int x = 0; x < twice.width; ++x) twice.pixels.push_back(picture.at(x / 2, y / 2));
  return twice;
}

Picture sideBySide(const Picture& left, const Picture& right) {
  Picture both;
  both.width = left.width + right.width;
  // The height comes from the left picture alone, so the right one needs at least as many rows.
  both.height = left.height;
  for (int y = 0; y < both.height; ++y) {
    for (int x = 0; x < left.width; ++x) both.pixels.push_back(left.at(x, y));
    for (int x = 0; x < right.width; ++x) both.pixels.push_back(right.at(x, y));
  }
  return both;
}
