// A picture of a window, as read back from the X server.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row from the top

  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  // Writes the picture as a PNG file, whole or not at all: empty, or why
  // not in the system's words.
  std::string savePng(const std::string& path) const;
  // The picture in a PNG file, or in a binary PPM (P6, 8 bits) as the
  // capture backends save their frames; empty (0 × 0) when it cannot be read.
  static Picture loadPng(const std::string& path);
  static Picture loadPpm(const std::string& path);
};

// A pixel the solid lit: the background is black, and a face in the dark
// still gets the ambient light.
bool isLit(std::uint32_t pixel);
int litPixels(const Picture& picture);
