// Build tool: turns the project's icons into C++ source holding them as
// _NET_WM_ICON carries them: width, height, then that many pixels as
// 0xAARRGGBB, icon by icon. The icons are the program's own pictures
// (data/icons/), each drawn for its size, with their transparency.
// Usage: plenara_icon_source OUTPUT.cpp ICON.png...
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// A square RGBA PNG as 0xAARRGGBB pixels; empty when it is not one.
std::vector<std::uint32_t> readIcon(const char* path, int& side) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path) || image.width != image.height) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
  side = static_cast<int>(image.width);
  std::vector<std::uint32_t> pixels;
  for (std::size_t i = 0; i < bytes.size(); i += 4)
    pixels.push_back(std::uint32_t{bytes[i + 3]} << 24 | std::uint32_t{bytes[i]} << 16 |
                     std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return std::fputs("usage: plenara_icon_source OUTPUT.cpp ICON.png...\n", stderr), 2;
  std::ofstream out(argv[1]);
  out << "// Made at build time by icon_source.cpp from the project's icons.\n"
         "#include \"platform/policy/window_icon.h\"\n\n"
         "const std::uint32_t windowIcon[] = {\n";
  std::size_t length = 0;
  for (int i = 2; i < argc; ++i) {
    int side = 0;
    const std::vector<std::uint32_t> pixels = readIcon(argv[i], side);
    if (pixels.empty()) return std::fprintf(stderr, "%s: not a square PNG\n", argv[i]), 1;
    out << "    " << side << ", " << side << ",\n";
    for (std::size_t p = 0; p < pixels.size(); ++p) {
      char word[16];
      std::snprintf(word, sizeof word, "0x%08X,", pixels[p]);
      out << (p % 8 == 0 ? "    " : " ") << word << (p % 8 == 7 ? "\n" : "");
    }
    length += 2 + pixels.size();
  }
  out << "};\n\nconst std::size_t windowIconLength = " << length << ";\n";
  return out.good() ? 0 : 1;
}
