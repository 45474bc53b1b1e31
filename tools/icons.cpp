// The program's icons, drawn by the program: a solid at a large size
// through the capture library, cut out around it, its black background made
// transparent, and averaged down to each size of the hicolor theme. Small
// icons show the cube with flat shading where it is nearly flat, three
// large faces in clear colours that still read at 16 pixels; larger ones
// the smooth dodecahedron, its faces hollowed.
// Two runs make the same bytes.
// Usage: plenara_icons PROGRAM FOLDER [CAPTURE_LIBRARY]; writes
// FOLDER/plenara-N.png for each size. The committed icons in data/icons/
// are remade so: build/tools/plenara_icons build/plenara data/icons
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/capture_run.h"
#include "tools/crop.h"

namespace fs = std::filesystem;

namespace {

constexpr int sizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int largestSmallIcon = 32;
constexpr int drawnSize = 1024;  // the square window the solid is drawn in

struct Drawing {
  std::vector<CaptureRun::Key> keys;
  int frame;
};
const Drawing smallIcon = {{{0, '2'}, {0, '\r'}}, 70};
const Drawing largeIcon = {{{0, '4'}}, 95};

struct Rgba {
  double r, g, b, a;
};

// The solid, cut out square, with its background transparent.
std::vector<Rgba> drawn(const std::string& folder, const Drawing& drawing, int& side) {
  const std::vector<Picture> frames =
      captureFrames(folder, {drawing.keys, drawing.frame, drawing.frame, 1, drawnSize, drawnSize});
  if (frames.empty()) return {};
  const Picture crop = croppedAroundTheSolid(frames.front(), cropSizeFor(frames));
  side = crop.width;
  std::vector<Rgba> pixels;
  for (std::uint32_t p : crop.pixels)
    pixels.push_back({double(p >> 16 & 0xFF), double(p >> 8 & 0xFF), double(p & 0xFF), p == 0 ? 0.0 : 1.0});
  return pixels;
}

// How much of source pixel `i` lies in [from, to).
double overlap(int i, double from, double to) {
  return std::max(0.0, std::min(to, i + 1.0) - std::max(from, double(i)));
}

// Each icon pixel as the average of the source area it covers, weighted by
// coverage and by alpha, so that the transparent background does not
// darken the edges. RGBA bytes, row by row.
std::vector<png_byte> averagedDown(const std::vector<Rgba>& source, int from, int to) {
  std::vector<png_byte> bytes;
  const double span = double(from) / to;
  for (int y = 0; y < to; ++y)
    for (int x = 0; x < to; ++x) {
      Rgba sum = {0, 0, 0, 0};
      double area = 0;
      for (int sy = int(y * span); sy < from && sy < (y + 1) * span; ++sy)
        for (int sx = int(x * span); sx < from && sx < (x + 1) * span; ++sx) {
          const double w = overlap(sx, x * span, (x + 1) * span) * overlap(sy, y * span, (y + 1) * span);
          const Rgba& p = source[std::size_t(sy) * std::size_t(from) + std::size_t(sx)];
          sum = {sum.r + w * p.a * p.r, sum.g + w * p.a * p.g, sum.b + w * p.a * p.b, sum.a + w * p.a};
          area += w;
        }
      const auto channel = [&](double weighted) {
        return png_byte(sum.a == 0 ? 0 : int(weighted / sum.a + 0.5));
      };
      bytes.insert(bytes.end(), {channel(sum.r), channel(sum.g), channel(sum.b), png_byte(int(sum.a / area * 255 + 0.5))});
    }
  return bytes;
}

bool writeRgbaPng(const std::string& path, int side, const std::vector<png_byte>& bytes) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(side);
  image.height = png_uint_32(side);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

int fail(const std::string& what) {
  std::fprintf(stderr, "plenara icons: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return fail("usage: plenara_icons PROGRAM FOLDER [CAPTURE_LIBRARY]");
  const std::string out = argv[2];
  fs::create_directories(out);
  const std::string folder = captureProgramFolder(argv[1], argc == 4 ? argv[3] : PLENARA_CAPTURE_LIBRARY);
  if (folder.empty()) return fail("cannot lay out the program with the capture library");
  int smallSide = 0, largeSide = 0;
  const std::vector<Rgba> small = drawn(folder, smallIcon, smallSide);
  const std::vector<Rgba> large = drawn(folder, largeIcon, largeSide);
  fs::remove_all(folder);
  if (small.empty() || large.empty()) return fail("the program drew no frame");
  for (int size : sizes) {
    const bool isSmall = size <= largestSmallIcon;
    const std::string path = out + "/plenara-" + std::to_string(size) + ".png";
    if (!writeRgbaPng(path, size, averagedDown(isSmall ? small : large, isSmall ? smallSide : largeSide, size)))
      return fail("cannot write " + path);
    std::printf("plenara icons: saved %s\n", path.c_str());
  }
  return 0;
}
