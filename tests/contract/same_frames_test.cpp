// The fixed-function core over OpenGL ES 3 draws the program's frames as
// Mesa's own fixed-function OpenGL does: the same frames, by number,
// through the egl_es3 and the egl_capture backends, pixel by pixel. Both
// draw with llvmpipe, so they may differ only where the lighting rounds
// otherwise and where an edge falls between two pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/solid_table.h"
#include "harness/child_process.h"
#include "harness/crash_report.h"
#include "harness/files.h"
#include "harness/picture.h"
#include "harness/program_layout.h"

namespace {

// The captures are frames 0, 7, 14 and so on to 154: 23 pictures, 22 of them after frame 0. The
// test expects frames / step of them to show the solid, 160 / 7 = 22, which holds only while step
// does not divide frames: with 161 frames the last capture would still be 154, but the quotient
// would be 23.
constexpr int frames = 160;
constexpr int step = 7;

struct Showing {
  std::string name;
  // Appended as they stand to the capture script, so several words are separated by spaces and a
  // word need not be a key: the tall window passes its size here.
  std::string keys;  // script words
};

void PrintTo(const Showing& showing, std::ostream* out) { *out << showing.name; }

// "hexahedronCube" for "Hexahedron (Cube)".
std::string testNameOf(const char* name) {
  // GoogleTest wants letters and digits in a parameter's name, so whatever else stands in the name
  // is dropped and the next letter raised to mark the gap.
  std::string words;
  bool apart = false;
  for (const char* c = name; *c != '\0'; ++c) {
    // std::isalnum is undefined for a negative char, hence the unsigned copy.
    const unsigned char letter = static_cast<unsigned char>(*c);
    if (!std::isalnum(letter)) {
      // Nothing written yet means no gap to mark, so a name that opens with punctuation still
      // begins in lower case.
      apart = !words.empty();
      continue;
    }
    words += static_cast<char>(apart ? std::toupper(letter) : std::tolower(letter));
    apart = false;
  }
  return words;
}

// Each solid of the table, then the modes and a tall window.
std::vector<Showing> showings() {
  std::vector<Showing> all;
  for (int i = 0; i < solidCount; ++i)
    all.push_back({testNameOf(solidTable[i].name), "key=0:" + std::to_string(static_cast<int>(solidTable[i].key))});
  all.insert(all.end(), {{"greyIcosahedron", "key=0:53 key=0:32"},
                         {"flatDodecahedron", "key=0:52 key=0:13"},
                         {"flatCube", "key=0:50 key=0:13"},
                         {"tallWindowOctahedron", "size=300x500 key=0:51"}});
  return all;
}

struct Box {
  // An empty box: the first lit pixel replaces all four edges. A black picture keeps right at -1,
  // which the test uses to tell whether anything is lit. Two black pictures give equal boxes,
  // while a black one against a lit one is off by about 2^30 and fails.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Box litBox(const Picture& picture) {
  Box box;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (isLit(picture.at(x, y))) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

// The largest difference among the three low bytes; the top byte is ignored. The bytes become int
// before the subtraction, which would wrap in unsigned. For 0x102030 and 0x10202A the result is
// 0x30 - 0x2A = 6.
int channelDifference(std::uint32_t a, std::uint32_t b) {
  int largest = 0;
  for (int shift : {0, 8, 16})
    largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return largest;
}

// Runs the program once in a folder of its own, with the given module laid out beside it, and
// returns the folder of its pictures. A failed run is only noted here; the caller stops when it
// finds a picture empty.
std::string framesOf(const char* module, const Showing& showing) {
  const std::string folder = makeTemporaryFolder("frames");
  const std::string out = folder + "/frames";
  std::filesystem::create_directories(out);
  ProcessOptions options;
  options.environment = withCrashReport({"TINYGL_CAPTURE_SCRIPT=frames=" + std::to_string(frames) + " capture=0-" +
                                         std::to_string(frames - 1) + "/" + std::to_string(step) + " out=" + out +
                                         " " + showing.keys});
  const ProcessResult result = runProcess({layOutProgram(folder, PLENARA_BINARY, module)}, options);
  EXPECT_EQ(result.status, 0) << result.err;
  return out;
}

class SameFramesTest : public testing::TestWithParam<Showing> {};

TEST_P(SameFramesTest, TheCoreDrawsMesasFixedFunctionFrames) {
  const std::string mesa = framesOf(EGL_CAPTURE_LIBRARY, GetParam());
  const std::string core = framesOf(EGL_ES3_LIBRARY, GetParam());
  double worstShare = 0;
  int worstBox = 0;
  int largestDifference = 0;
  double largestLitShare = 0;
  int solidFrames = 0;
  for (int frame = 0; frame < frames; frame += step) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.ppm", frame);
    SCOPED_TRACE(name + 1);
    const Picture a = Picture::loadPpm(mesa + name);
    const Picture b = Picture::loadPpm(core + name);
    // These stop the test rather than note a failure, because the loop below uses the first
    // picture's index for both.
    ASSERT_FALSE(a.pixels.empty());
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    int differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
      const int difference = channelDifference(a.pixels[i], b.pixels[i]);
      largestDifference = std::max(largestDifference, difference);
      differing += difference > 8;
    }
    const double share = static_cast<double>(differing) / static_cast<double>(a.pixels.size());
    const Box boxA = litBox(a);
    const Box boxB = litBox(b);
    const int boxOff = std::max({std::abs(boxA.left - boxB.left), std::abs(boxA.right - boxB.right),
                                 std::abs(boxA.top - boxB.top), std::abs(boxA.bottom - boxB.bottom)});
    // In a window of 300x500, 1 % is 1500 of 150000 pixels. The share alone would let a small
    // solid go missing or shift, so the lit boxes must also agree to within a pixel.
    EXPECT_LE(share, 0.01) << differing << " pixels differ by more than 8 levels";
    EXPECT_LE(boxOff, 1) << "the lit boxes differ by " << boxOff << " pixels";
    // Frame 0 is the start's black swap, before the first frame.
    solidFrames += boxA.right >= 0;
    worstShare = std::max(worstShare, share);
    worstBox = std::max(worstBox, boxOff);
    largestLitShare = std::max(largestLitShare, static_cast<double>(litPixels(a)) / static_cast<double>(a.pixels.size()));
  }
  // Counted on Mesa's pictures alone; the box check above ties the core's to them. Without it, two
  // backends that both drew nothing would pass.
  EXPECT_EQ(solidFrames, frames / step) << "every frame but the first shows the solid";
  std::printf("%s: at worst %.4f %% of the pixels differ by more than 8 levels, the lit box by %d px; "
              "the largest difference %d levels; the solid covers up to %.1f %% of the window\n",
              GetParam().name.c_str(), 100 * worstShare, worstBox, largestDifference, 100 * largestLitShare);
}

INSTANTIATE_TEST_SUITE_P(Showings, SameFramesTest, testing::ValuesIn(showings()),
                         [](const testing::TestParamInfo<Showing>& test) { return test.param.name; });

}  // namespace
