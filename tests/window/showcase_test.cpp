// The showcase: the real program's frames drawn off screen by frame number
// through the capture library. Like the window tests these draw with the
// system's OpenGL, so they are not run under the sanitizers.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/program_layout.h"
#include "tests/window/animation_reader.h"
#include "tests/window/picture_measures.h"
#include "tools/solid_pictures.h"

namespace fs = std::filesystem;

namespace {

// A cycle of each solid of the table, then of grey faces and flat shading.
std::vector<std::string> animationNames() {
  std::vector<std::string> names;
  for (int i = 0; i < solidCount; ++i) names.push_back(solidPictureName(solidTable[i]));
  names.push_back("grey-faces");
  names.push_back("flat-shading");
  return names;
}
const std::vector<std::string> animations = animationNames();
constexpr const char* wholeWindow = "whole-window.webp";
constexpr const char* smoothAndFlat = "smooth-and-flat.png";
constexpr int framesInACycle = 63;  // every second frame of 2π / 0.05
// A second of every solid, of grey faces, of flat shading and of colours
// again, every second frame.
const std::size_t wholeWindowFrames = static_cast<std::size_t>(solidCount + 3) * 60 / 2;
constexpr std::uintmax_t largestFile = 1024 * 1024;

// Every file of a folder, by name, with its bytes.
std::map<std::string, std::string> filesIn(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = readFile(entry.path().string());
  return files;
}

ProcessResult runShowcase(const std::string& folder) {
  ProcessOptions options;
  options.timeLimitSeconds = 600;
  return runProcess({PLENARA_SHOWCASE, PLENARA_BINARY, folder, CAPTURE_LIBRARY}, options);
}

class ShowcaseTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    first = makeTemporaryFolder("showcase");
    firstRun = runShowcase(first);
  }

  void SetUp() override { ASSERT_EQ(firstRun.status, 0) << firstRun.err; }

  static std::string first;
  static ProcessResult firstRun;
};

std::string ShowcaseTest::first;
ProcessResult ShowcaseTest::firstRun;

TEST_F(ShowcaseTest, MakesExactlyItsPicturesAndTheSameBytesOnEveryRun) {
  const std::string second = makeTemporaryFolder("showcase-again");
  const ProcessResult secondRun = runShowcase(second);
  ASSERT_EQ(secondRun.status, 0) << secondRun.err;
  const std::map<std::string, std::string> one = filesIn(first);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : one) names.push_back(name);
  std::vector<std::string> expected = animations;
  for (std::string& name : expected) name += ".webp";
  expected.push_back(wholeWindow);
  expected.push_back(smoothAndFlat);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  EXPECT_TRUE(one == filesIn(second)) << "two runs made different bytes";
}

int blackBorderViolations(const Picture& frame) {
  int lit = 0;
  for (int x = 0; x < frame.width; ++x) lit += isLit(frame.at(x, 0)) + isLit(frame.at(x, frame.height - 1));
  for (int y = 0; y < frame.height; ++y) lit += isLit(frame.at(0, y)) + isLit(frame.at(frame.width - 1, y));
  return lit;
}

// One morph cycle, every frame the same square for every solid, the whole
// solid inside it with black around, and the square no larger than the
// largest solid needs.
TEST_F(ShowcaseTest, EachAnimationHoldsOneCycleFramedOnTheWholeSolid) {
  int widestOfAll = 0;
  int side = 0;
  for (const std::string& name : animations) {
    SCOPED_TRACE(name);
    const std::string path = first + "/" + name + ".webp";
    const Animation animation = readAnimation(path);
    ASSERT_EQ(animation.frames.size(), static_cast<std::size_t>(framesInACycle));
    EXPECT_EQ(animation.width, animation.height);
    if (side == 0) side = animation.width;
    EXPECT_EQ(animation.width, side) << "the animations differ in size";
    EXPECT_LT(fs::file_size(path), largestFile);
    int widest = 0;
    for (std::size_t i = 0; i < animation.frames.size(); ++i) {
      const Picture& frame = animation.frames[i];
      ASSERT_EQ(frame.width, animation.width);
      EXPECT_EQ(blackBorderViolations(frame), 0) << "frame " << i << " cuts the solid";
      EXPECT_GT(litPixels(frame), 100) << "frame " << i << " shows no solid";
      int left = frame.width, right = -1, top = frame.height, bottom = -1;
      for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
          if (isLit(frame.at(x, y))) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
          }
      widest = std::max({widest, right - left + 1, bottom - top + 1});
    }
    widestOfAll = std::max(widestOfAll, widest);
  }
  EXPECT_LE(side, widestOfAll + 4) << "the square is larger than the largest solid needs";
}

// Every solid and mode in the whole window, at half size, every second
// frame, a solid in each.
TEST_F(ShowcaseTest, TheWholeWindowRunsThroughEverySolidAtHalfSize) {
  const Animation animation = readAnimation(first + "/" + wholeWindow);
  ASSERT_EQ(animation.frames.size(), wholeWindowFrames);
  EXPECT_EQ(animation.width, 320);
  EXPECT_EQ(animation.height, 240);
  EXPECT_LT(fs::file_size(first + "/" + wholeWindow), largestFile);
  for (std::size_t i = 0; i < animation.frames.size(); i += 30) {
    EXPECT_GT(litPixels(animation.frames[i]), 200) << "frame " << i;
    EXPECT_EQ(animation.frames[i].at(0, 0), 0u) << "frame " << i;
  }
  // A second apart, the solids differ: the tetrahedron's picture is not the
  // icosahedron's.
  EXPECT_GT(differingPixels(animation.frames[10], animation.frames[130]), 500);
}

// The same frame twice, enlarged 2 x without smoothing: every pixel is a
// 2 x 2 block, and flat shading (the right half) differs from smooth.
TEST_F(ShowcaseTest, SmoothAndFlatShowTheSameFrameEnlargedTwice) {
  const Picture picture = Picture::loadPng(first + "/" + smoothAndFlat);
  ASSERT_GT(picture.height, 0);
  ASSERT_EQ(picture.width, 2 * picture.height);
  int unevenBlocks = 0;
  for (int y = 0; y < picture.height; y += 2)
    for (int x = 0; x < picture.width; x += 2) {
      const std::uint32_t p = picture.at(x, y);
      unevenBlocks += p != picture.at(x + 1, y) || p != picture.at(x, y + 1) || p != picture.at(x + 1, y + 1);
    }
  EXPECT_EQ(unevenBlocks, 0);
  int litLeft = 0, litRight = 0, differing = 0;
  const int half = picture.width / 2;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < half; ++x) {
      litLeft += isLit(picture.at(x, y));
      litRight += isLit(picture.at(half + x, y));
      differing += picture.at(x, y) != picture.at(half + x, y);
    }
  EXPECT_GT(litLeft, 1000);
  EXPECT_NEAR(litLeft, litRight, litLeft / 50) << "the two halves show different solids";
  EXPECT_GT(differing, litLeft / 10) << "flat shading looks like smooth";
}

// docs/images holds what the showcase makes, and the README shows all of
// it: another CPU's rasteriser may differ in a few pixels, never in more
// than 1 %.
TEST_F(ShowcaseTest, TheReadmePicturesAreWhatItMakes) {
  const std::string readme = readFile(PLENARA_README);
  for (const auto& [name, bytes] : filesIn(first))
    EXPECT_NE(readme.find("(docs/images/" + name + ")"), std::string::npos) << "README.md does not show " << name;
  for (const std::string& name : animations) {
    SCOPED_TRACE(name);
    const Animation committed = readAnimation(std::string(PLENARA_IMAGES) + "/" + name + ".webp");
    const Animation made = readAnimation(first + "/" + name + ".webp");
    ASSERT_FALSE(committed.frames.empty()) << "docs/images lacks it";
    ASSERT_FALSE(made.frames.empty());
    const Picture& a = committed.frames.front();
    EXPECT_LE(differingPixels(a, made.frames.front()), static_cast<int>(a.pixels.size() / 100));
  }
  const Animation committedWindow = readAnimation(std::string(PLENARA_IMAGES) + "/" + wholeWindow);
  const Animation madeWindow = readAnimation(first + "/" + wholeWindow);
  ASSERT_FALSE(committedWindow.frames.empty()) << "docs/images lacks " << wholeWindow;
  ASSERT_EQ(committedWindow.frames.size(), madeWindow.frames.size());
  for (std::size_t i = 0; i < madeWindow.frames.size(); i += 60)
    EXPECT_LE(differingPixels(committedWindow.frames[i], madeWindow.frames[i]), 320 * 240 / 100) << "frame " << i;
  const Picture committedPair = Picture::loadPng(std::string(PLENARA_IMAGES) + "/" + smoothAndFlat);
  const Picture madePair = Picture::loadPng(first + "/" + smoothAndFlat);
  ASSERT_EQ(committedPair.width, madePair.width);
  EXPECT_LE(differingPixels(committedPair, madePair), madePair.width * madePair.height / 100);
}

// A PNG's pixels with their alpha, 0xAARRGGBB; empty when it is no PNG.
std::vector<std::uint32_t> rgbaPixels(const std::string& path, int& width, int& height) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_ARGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  std::vector<std::uint32_t> pixels;
  for (std::size_t i = 0; i < bytes.size(); i += 4)
    pixels.push_back(std::uint32_t{bytes[i]} << 24 | std::uint32_t{bytes[i + 1]} << 16 |
                     std::uint32_t{bytes[i + 2]} << 8 | bytes[i + 3]);
  return pixels;
}

// The icons are the program's own pictures: each size square, with a
// transparent background and an opaque solid in the middle, the same bytes
// on every run, and data/icons holds what the tool makes (another CPU's
// rasteriser may differ in a few pixels, never in more than 1 %).
TEST(Icons, AreDrawnByTheProgramAtEverySizeWithTransparency) {
  std::vector<std::map<std::string, std::string>> runs;
  std::string made;
  for (int run = 0; run < 2; ++run) {
    made = makeTemporaryFolder("icons");
    ProcessOptions options;
    options.timeLimitSeconds = 300;
    const ProcessResult result = runProcess({PLENARA_ICONS, PLENARA_BINARY, made, CAPTURE_LIBRARY}, options);
    ASSERT_EQ(result.status, 0) << result.err;
    runs.push_back(filesIn(made));
  }
  EXPECT_TRUE(runs[0] == runs[1]) << "two runs made different bytes";
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const std::string name = "/plenara-" + std::to_string(size) + ".png";
    int width = 0, height = 0, committedWidth = 0, committedHeight = 0;
    const std::vector<std::uint32_t> icon = rgbaPixels(made + name, width, height);
    const std::vector<std::uint32_t> committed =
        rgbaPixels(std::string(PLENARA_ICON_FOLDER) + name, committedWidth, committedHeight);
    ASSERT_EQ(width, size);
    ASSERT_EQ(height, size);
    const auto alphaAt = [&](int x, int y) { return icon[std::size_t(y * size + x)] >> 24; };
    EXPECT_EQ(alphaAt(0, 0) + alphaAt(size - 1, 0) + alphaAt(0, size - 1) + alphaAt(size - 1, size - 1), 0u)
        << "the corners are not transparent";
    EXPECT_EQ(alphaAt(size / 2, size / 2), 0xFFu) << "the middle is not opaque";
    ASSERT_EQ(committedWidth, size) << "data/icons lacks the icon, or it has another size";
    int differing = 0;
    for (std::size_t i = 0; i < icon.size(); ++i) differing += icon[i] != committed[i];
    EXPECT_LE(differing, std::max(1, size * size / 100));
  }
}

// Frame k of a key script is the same on every run: the capture library
// draws by frame number, not by time.
TEST(CaptureLibrary, DrawsTheSameFramesOnEveryRun) {
  const std::string program = makeTemporaryFolder("capture");
  layOutProgram(program, PLENARA_BINARY, CAPTURE_LIBRARY);
  std::vector<std::map<std::string, std::string>> runs;
  for (int run = 0; run < 2; ++run) {
    const std::string out = makeTemporaryFolder("frames");
    ProcessOptions options;
    options.environment = {"TINYGL_CAPTURE_SCRIPT=frames=40 key=0:53 key=10:32 key=20:13 key=30:50 "
                           "capture=0-39/3 out=" + out};
    const ProcessResult result = runProcess({program + "/plenara"}, options);
    ASSERT_EQ(result.status, 0) << result.err;
    runs.push_back(filesIn(out));
  }
  EXPECT_EQ(runs[0].size(), 14u);
  EXPECT_TRUE(runs[0] == runs[1]) << "the same frames came out different";
}

}  // namespace
