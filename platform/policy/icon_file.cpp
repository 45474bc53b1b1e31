// Build tool: writes the project's icons (data/icons/) as one Windows icon
// file, for the program's resources: Explorer, the task bar and shortcuts
// take the size they show from it. Each icon below 256 pixels is a 32-bit
// bitmap with its transparency, as every Windows reads them; the 256-pixel
// one is its PNG as it is, as Windows Vista and later read them.
// Usage: plenara_icon_file OUTPUT.ico ICON.png...
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct IconImage {
  int side = 0;
  std::string bytes;  // as the file holds it
};

void putLittleEndian(std::string& into, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) into += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A bitmap icon: its header (the height counts the colour rows and the
// mask's), the BGRA rows from the bottom up, then the mask, a bit a pixel
// with rows of whole 32-bit words, set where the icon is transparent.
std::string bitmapOf(const std::vector<png_byte>& rgba, int side) {
  std::string bytes;
  const auto width = static_cast<std::uint32_t>(side);
  const std::uint32_t maskRow = (width + 31) / 32 * 4;
  putLittleEndian(bytes, 40, 4);
  putLittleEndian(bytes, width, 4);
  putLittleEndian(bytes, 2 * width, 4);
  putLittleEndian(bytes, 1, 2);
  putLittleEndian(bytes, 32, 2);
  putLittleEndian(bytes, 0, 4);
  putLittleEndian(bytes, width * width * 4 + maskRow * width, 4);
  putLittleEndian(bytes, 0, 16);
  for (int y = side - 1; y >= 0; --y)
    for (int x = 0; x < side; ++x) {
      const png_byte* pixel = &rgba[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4];
      bytes += {static_cast<char>(pixel[2]), static_cast<char>(pixel[1]), static_cast<char>(pixel[0]),
                static_cast<char>(pixel[3])};
    }
  for (int y = side - 1; y >= 0; --y) {
    std::string row(maskRow, '\0');
    for (int x = 0; x < side; ++x)
      if (rgba[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4 + 3] == 0)
        row[static_cast<std::size_t>(x) / 8] =
            static_cast<char>(row[static_cast<std::size_t>(x) / 8] | (0x80 >> (x % 8)));
    bytes += row;
  }
  return bytes;
}

// The icon of a square PNG; none (side 0) when it is not one.
IconImage imageOf(const char* path) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path) || image.width != image.height || image.width > 256) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
  const int side = static_cast<int>(image.width);
  if (side < 256) return {side, bitmapOf(rgba, side)};
  std::ifstream file(path, std::ios::binary);
  return {side, std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())};
}

// The directory of the icons (a width or height of 256 is written 0), then
// the icons in its order.
std::string iconFile(const std::vector<IconImage>& images) {
  std::string file;
  putLittleEndian(file, 0, 2);
  putLittleEndian(file, 1, 2);
  putLittleEndian(file, static_cast<std::uint32_t>(images.size()), 2);
  auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (const IconImage& image : images) {
    const auto side = static_cast<std::uint32_t>(image.side % 256);
    putLittleEndian(file, side, 1);
    putLittleEndian(file, side, 1);
    putLittleEndian(file, 0, 2);
    putLittleEndian(file, 1, 2);
    putLittleEndian(file, 32, 2);
    putLittleEndian(file, static_cast<std::uint32_t>(image.bytes.size()), 4);
    putLittleEndian(file, offset, 4);
    offset += static_cast<std::uint32_t>(image.bytes.size());
  }
  for (const IconImage& image : images) file += image.bytes;
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return std::fputs("usage: plenara_icon_file OUTPUT.ico ICON.png...\n", stderr), 2;
  std::vector<IconImage> images;
  for (int i = 2; i < argc; ++i) {
    images.push_back(imageOf(argv[i]));
    if (images.back().side == 0)
      return std::fprintf(stderr, "%s: not a square PNG of at most 256 pixels\n", argv[i]), 1;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << iconFile(images);
  return out.good() ? 0 : 1;
}
