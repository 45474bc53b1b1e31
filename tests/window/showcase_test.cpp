// The showcase: the real program's frames drawn off screen by frame number
// through the capture library. Like the window tests these draw with the
// system's OpenGL, so they are not run under the sanitizers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/program_layout.h"
#include "tests/window/animation_reader.h"
#include "tests/window/picture_measures.h"

namespace fs = std::filesystem;

namespace {

const char* const animations[] = {"1-tetrahedron", "2-cube",         "3-octahedron",  "4-dodecahedron",
                                  "5-icosahedron", "6-grey-faces",   "7-flat-shading"};
constexpr const char* still = "8-full-window.png";
constexpr int framesInACycle = 63;  // every second frame of 2π / 0.05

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
  std::vector<std::string> expected(std::begin(animations), std::end(animations));
  for (std::string& name : expected) name += ".webp";
  expected.push_back(still);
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

// One morph cycle, every frame the same square, the whole solid inside it
// with black around, and the square no larger than the solid needs.
TEST_F(ShowcaseTest, EachAnimationHoldsOneCycleFramedOnTheWholeSolid) {
  for (const char* name : animations) {
    SCOPED_TRACE(name);
    const std::string path = first + "/" + name + ".webp";
    const Animation animation = readAnimation(path);
    ASSERT_EQ(animation.frames.size(), static_cast<std::size_t>(framesInACycle));
    EXPECT_EQ(animation.width, animation.height);
    EXPECT_LT(fs::file_size(path), 1024u * 1024u);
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
    EXPECT_LE(animation.width, widest + 4) << "the square is larger than the solid needs";
  }
}

TEST_F(ShowcaseTest, StillShowsTheWholeWindow) {
  const Picture picture = Picture::loadPng(first + "/" + still);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  EXPECT_GT(litPixels(picture), 1000);
  EXPECT_EQ(picture.at(0, 0), 0u);
}

// docs/images holds what the showcase makes: another CPU's rasteriser may
// differ in a few pixels, never in more than 1 %.
TEST_F(ShowcaseTest, TheReadmePicturesAreWhatItMakes) {
  for (const char* name : animations) {
    SCOPED_TRACE(name);
    const Animation committed = readAnimation(std::string(PLENARA_IMAGES) + "/" + name + ".webp");
    const Animation made = readAnimation(first + "/" + name + ".webp");
    ASSERT_FALSE(committed.frames.empty()) << "docs/images lacks it";
    ASSERT_FALSE(made.frames.empty());
    const Picture& a = committed.frames.front();
    EXPECT_LE(differingPixels(a, made.frames.front()), static_cast<int>(a.pixels.size() / 100));
  }
  const Picture committedStill = Picture::loadPng(std::string(PLENARA_IMAGES) + "/" + still);
  const Picture madeStill = Picture::loadPng(first + "/" + still);
  EXPECT_LE(differingPixels(committedStill, madeStill), 640 * 480 / 100);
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
