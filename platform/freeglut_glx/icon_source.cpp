// Build tool: turns the project's icon into C++ source holding it in the
// sizes task bars and window switchers ask for, as _NET_WM_ICON carries
// them: width, height, then that many pixels as 0xAARRGGBB, size by size.
// The icon's black background becomes transparent.
// Usage: plenara_icon_source ICON.png OUTPUT.cpp
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int sizes[] = {16, 24, 32, 48, 64, 128};

struct Rgba {
  double r, g, b, a;
};

// The average of the source pixels each target pixel covers, weighted by
// alpha so that the transparent background does not darken the edges.
std::vector<std::uint32_t> scaled(const std::vector<Rgba>& source, int from, int to) {
  std::vector<std::uint32_t> pixels;
  const double span = static_cast<double>(from) / to;
  for (int y = 0; y < to; ++y)
    for (int x = 0; x < to; ++x) {
      Rgba sum = {0, 0, 0, 0};
      int count = 0;
      for (int sy = static_cast<int>(y * span); sy < static_cast<int>((y + 1) * span); ++sy)
        for (int sx = static_cast<int>(x * span); sx < static_cast<int>((x + 1) * span); ++sx) {
          const Rgba& p = source[static_cast<std::size_t>(sy * from + sx)];
          sum = {sum.r + p.r * p.a, sum.g + p.g * p.a, sum.b + p.b * p.a, sum.a + p.a};
          ++count;
        }
      const double alpha = sum.a / count;
      const auto channel = [&](double premultiplied) {
        return sum.a == 0 ? 0u : static_cast<std::uint32_t>(premultiplied / sum.a + 0.5);
      };
      pixels.push_back(static_cast<std::uint32_t>(alpha * 255 + 0.5) << 24 | channel(sum.r) << 16 |
                       channel(sum.g) << 8 | channel(sum.b));
    }
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return std::fputs("usage: plenara_icon_source ICON.png OUTPUT.cpp\n", stderr), 2;
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, argv[1]) || image.width != image.height)
    return std::fprintf(stderr, "%s: not a square PNG\n", argv[1]), 1;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
    return std::fprintf(stderr, "%s: %s\n", argv[1], image.message), 1;

  std::vector<Rgba> source;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const bool background = bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 0;
    source.push_back({double(bytes[i]), double(bytes[i + 1]), double(bytes[i + 2]), background ? 0.0 : 1.0});
  }
  std::ofstream out(argv[2]);
  out << "// Made at build time by icon_source.cpp from the project's icon.\n"
         "#include \"platform/freeglut_glx/window_icon.h\"\n\n"
         "const std::uint32_t windowIcon[] = {\n";
  std::size_t length = 0;
  for (int size : sizes) {
    out << "    " << size << ", " << size << ",\n";
    const std::vector<std::uint32_t> pixels = scaled(source, static_cast<int>(image.width), size);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      char word[16];
      std::snprintf(word, sizeof word, "0x%08X,", pixels[i]);
      out << (i % 8 == 0 ? "    " : " ") << word << (i % 8 == 7 ? "\n" : "");
    }
    length += 2 + pixels.size();
  }
  out << "};\n\nconst std::size_t windowIconLength = " << length << ";\n";
  return out.good() ? 0 : 1;
}
