// The preview a user without a display gets: a picture of each solid, one
// with grey faces and one with flat shading, each showing what a person
// would see in the window.
#include <gtest/gtest.h>

#include "harness/child_process.h"
#include "harness/files.h"
#include "plenara_identity.h"
#include "tests/window/picture_measures.h"
#include "tools/solid_pictures.h"

namespace {

struct Shot {
  std::string file;
  bool coloured;
  bool flat;
};

// Each solid of the table, then grey faces and flat shading.
std::vector<Shot> shots() {
  std::vector<Shot> all;
  for (int i = 0; i < solidCount; ++i) all.push_back({solidPictureName(solidTable[i]) + ".png", true, false});
  all.push_back({"grey-faces.png", false, false});
  all.push_back({"flat-shading.png", true, true});
  return all;
}

int blackPixels(const Picture& picture) {
  return static_cast<int>(std::count(picture.pixels.begin(), picture.pixels.end(), 0u));
}

TEST(Preview, SavesPicturesOfALitSolidOnBlack) {
  const std::string folder = makeTemporaryFolder("preview");
  ProcessOptions options;
  options.timeLimitSeconds = 240;
  const ProcessResult result = runProcess({PLENARA_PREVIEW, PLENARA_BINARY, folder}, options);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find(plenaraTitle), std::string::npos);

  for (const Shot& shot : shots()) {
    SCOPED_TRACE(shot.file);
    const std::string path = folder + "/" + shot.file;
    EXPECT_NE(result.out.find("saved " + path), std::string::npos) << "its path is not printed";
    const Picture picture = Picture::loadPng(path);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);
    for (int x : {0, 639})
      for (int y : {0, 479}) EXPECT_EQ(picture.at(x, y), 0u) << "corner " << x << ", " << y;
    EXPECT_GT(litPixels(picture), 500) << "no solid to be seen";
    EXPECT_GT(blackPixels(picture), 640 * 480 * 9 / 10) << "the background is not black";
    if (!shot.coloured) {
      EXPECT_EQ(chromaticPixels(picture), 0) << "colours on grey faces";
      continue;
    }
    EXPECT_GT(chromaticPixels(picture), 300) << "no colours";
    const double flatness = zeroStepShareWhereColoursChange(picture);
    if (shot.flat) {
      EXPECT_GT(flatness, 0.25) << "not flat";
    } else {
      EXPECT_LT(flatness, 0.15) << "not smooth";
    }
  }
}

}  // namespace
