// The Windows program's icon file, as the build made it for its resources
// (platform/policy/icon_file.cpp): each of the project's icons in it as it
// is, pixel for pixel with its transparency, the 256-pixel one as its PNG.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "harness/files.h"

namespace {

std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

std::vector<png_byte> rgbaOf(const std::string& path, int& side) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
  side = static_cast<int>(image.width);
  return rgba;
}

// A bitmap icon of `side` pixels against the PNG's pixels: the header,
// the BGRA rows from the bottom up, the mask set where the icon is clear.
void expectSameBitmap(const std::string& bitmap, const std::vector<png_byte>& rgba, int side) {
  ASSERT_EQ(littleEndian(bitmap, 0, 4), 40u);
  ASSERT_EQ(littleEndian(bitmap, 4, 4), static_cast<std::uint32_t>(side));
  ASSERT_EQ(littleEndian(bitmap, 8, 4), static_cast<std::uint32_t>(2 * side));
  ASSERT_EQ(littleEndian(bitmap, 14, 2), 32u);
  const std::size_t maskRow = (static_cast<std::size_t>(side) + 31) / 32 * 4;
  const auto pixels = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
  ASSERT_EQ(bitmap.size(), 40 + pixels * 4 + maskRow * static_cast<std::size_t>(side));
  int unlike = 0;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const std::size_t row = static_cast<std::size_t>(side - 1 - y);
      const std::size_t at = 40 + (row * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)) * 4;
      const png_byte* wanted =
          &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)) * 4];
      const auto byte = [&](std::size_t i) { return static_cast<png_byte>(bitmap[at + i]); };
      const std::size_t maskAt = 40 + pixels * 4 + row * maskRow + static_cast<std::size_t>(x) / 8;
      const bool clear = (static_cast<unsigned char>(bitmap[maskAt]) & (0x80 >> (x % 8))) != 0;
      unlike += byte(0) != wanted[2] || byte(1) != wanted[1] || byte(2) != wanted[0] || byte(3) != wanted[3] ||
                clear != (wanted[3] == 0);
    }
  EXPECT_EQ(unlike, 0) << "of the icon of " << side;
}

TEST(WindowsIconFile, HoldsEachOfTheProjectsIconsAsItIs) {
  const std::string file = readFile(WINDOWS_ICON_FILE);
  ASSERT_GE(file.size(), 6u);
  EXPECT_EQ(littleEndian(file, 0, 2), 0u);
  EXPECT_EQ(littleEndian(file, 2, 2), 1u) << "an icon, not a cursor";
  const std::uint32_t count = littleEndian(file, 4, 2);
  std::vector<int> sides;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
    const int side = file[entry] == 0 ? 256 : static_cast<unsigned char>(file[entry]);
    sides.push_back(side);
    SCOPED_TRACE(side);
    const std::string image = file.substr(littleEndian(file, entry + 12, 4), littleEndian(file, entry + 8, 4));
    const std::string png = std::string(PLENARA_ICON_FOLDER) + "/plenara-" + std::to_string(side) + ".png";
    if (side == 256) {
      EXPECT_EQ(image, readFile(png)) << "the PNG as it is";
      continue;
    }
    int pngSide = 0;
    const std::vector<png_byte> rgba = rgbaOf(png, pngSide);
    ASSERT_EQ(pngSide, side);
    expectSameBitmap(image, rgba, side);
  }
  EXPECT_EQ(sides, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));
}

}  // namespace
