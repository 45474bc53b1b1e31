// The showcase for the README and for a machine without a display: the
// real program's frames drawn by frame number through the capture library
// (off screen, no X server). Each solid's morph cycle is an animated
// picture cut out around the solid, all of them the same size; a run
// through every solid and mode shows the whole window at half size; and
// one frame, smooth and flat side by side, is enlarged so that the facets
// show. Two runs on the same GL make the same bytes.
// Usage: plenara_showcase PROGRAM FOLDER [CAPTURE_LIBRARY]; without the
// library, the build's own egl_capture backend.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/statistics.h"
#include "tools/animation.h"
#include "tools/capture_run.h"
#include "tools/crop.h"
#include "tools/resize.h"
#include "tools/solid_pictures.h"

namespace fs = std::filesystem;

namespace {

// One morph cycle takes 2π / 0.05 ≈ 126 frames. It is taken from the
// puffed-up peak (the clock at π/2, frame 32) round to it again, every
// second frame, and shown at 30 frames a second: the speed of the demo at
// 60 frames a second.
constexpr int peakFrame = 32;
constexpr int frameStep = 2;
constexpr int frameMilliseconds = 33;

struct Showcase {
  std::string name;  // the file's name, as the README shows it
  std::vector<CaptureRun::Key> keys;
};

// A cycle of each solid of the table, then grey faces on the icosahedron and
// flat shading on the dodecahedron.
std::vector<Showcase> cycleShowcases() {
  std::vector<Showcase> all;
  for (int i = 0; i < solidCount; ++i)
    all.push_back({solidPictureName(solidTable[i]), {{0, static_cast<unsigned char>(solidTable[i].key)}}});
  all.push_back({"grey-faces", {{0, '5'}, {0, ' '}}});
  all.push_back({"flat-shading", {{0, '4'}, {0, '\r'}}});
  return all;
}

// The whole window through every solid, a second each, then grey faces,
// flat shading, and colours again: every second frame, at half size.
constexpr int secondOfFrames = 60;

Showcase wholeWindow() {
  Showcase run = {"whole-window", {}};
  for (int i = 0; i < solidCount; ++i)
    run.keys.push_back({i * secondOfFrames, static_cast<unsigned char>(solidTable[i].key)});
  for (unsigned char key : {' ', '\r', ' '}) run.keys.push_back({static_cast<int>(run.keys.size()) * secondOfFrames, key});
  return run;
}
// Frame 0 is the swap of the cleared window at start-up; the solids begin
// with frame 1, and the run with the first kept frame after it.
constexpr int wholeWindowFirst = 2;

// The cube at its puffed-up peak, smooth, then flat.
const Showcase smooth = {"smooth-and-flat", {{0, '2'}}};
const Showcase flat = {"smooth-and-flat", {{0, '2'}, {0, '\r'}}};

int fail(const std::string& what) {
  std::fprintf(stderr, "plenara showcase: %s\n", what.c_str());
  return 1;
}

CaptureRun cycleOf(const Showcase& showcase) {
  return {showcase.keys, peakFrame, peakFrame + 124, frameStep};
}

// The side of the square that holds the solid of every frame of every
// cycle, so that the animations line up in a row.
int sharedCropSize(const std::string& folder, const std::vector<Showcase>& cycles) {
  int size = 0;
  for (const Showcase& showcase : cycles) {
    const std::vector<Picture> frames = captureFrames(folder, cycleOf(showcase));
    if (frames.empty()) return 0;
    size = std::max(size, cropSizeFor(frames));
  }
  return size;
}

bool saveCycle(const std::string& folder, const Showcase& showcase, int size, const std::string& out) {
  const std::vector<Picture> frames = captureFrames(folder, cycleOf(showcase));
  if (frames.empty()) return fail("the program drew no frames for " + showcase.name), false;
  std::vector<Picture> crops;
  std::vector<double> shares;
  for (const Picture& frame : frames) {
    crops.push_back(croppedAroundTheSolid(frame, size));
    shares.push_back(litShare(crops.back()));
  }
  const std::string path = out + "/" + showcase.name + ".webp";
  if (const std::string why = writeAnimation(path, crops, frameMilliseconds); !why.empty())
    return fail("cannot write " + path + ": " + why), false;
  std::printf("plenara showcase: saved %s: %zu frames of %d x %d, a median %.1f %% of it the solid\n",
              path.c_str(), crops.size(), size, size, 100 * median(shares));
  return true;
}

bool saveWholeWindow(const std::string& folder, const std::string& out) {
  const Showcase run = wholeWindow();
  const int frameCount = static_cast<int>(run.keys.size()) * secondOfFrames;
  const std::vector<Picture> frames =
      captureFrames(folder, {run.keys, wholeWindowFirst, wholeWindowFirst + frameCount - 1, frameStep});
  if (frames.empty()) return fail("the program drew no frames for the whole window"), false;
  std::vector<Picture> halves;
  for (const Picture& frame : frames) halves.push_back(halfSize(frame));
  const std::string path = out + "/" + run.name + ".webp";
  if (const std::string why = writeAnimation(path, halves, frameMilliseconds); !why.empty())
    return fail("cannot write " + path + ": " + why), false;
  std::printf("plenara showcase: saved %s: %zu frames of the whole window at half size\n", path.c_str(),
              halves.size());
  return true;
}

bool saveSmoothAndFlat(const std::string& folder, const std::string& out) {
  const std::vector<Picture> smoothFrame = captureFrames(folder, {smooth.keys, peakFrame, peakFrame, 1});
  const std::vector<Picture> flatFrame = captureFrames(folder, {flat.keys, peakFrame, peakFrame, 1});
  if (smoothFrame.empty() || flatFrame.empty()) return fail("the program drew no frame to compare"), false;
  const int size = cropSizeFor({smoothFrame.front(), flatFrame.front()});
  const Picture both = doubled(sideBySide(croppedAroundTheSolid(smoothFrame.front(), size),
                                          croppedAroundTheSolid(flatFrame.front(), size)));
  const std::string path = out + "/" + smooth.name + ".png";
  if (const std::string why = both.savePng(path); !why.empty()) return fail("cannot write " + path + ": " + why), false;
  std::printf("plenara showcase: saved %s: one frame smooth and flat, %d x %d, enlarged twice\n", path.c_str(),
              both.width, both.height);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return fail("usage: plenara_showcase PROGRAM FOLDER [CAPTURE_LIBRARY]");
  const std::string out = argv[2];
  fs::create_directories(out);
  const std::string folder = captureProgramFolder(argv[1], argc == 4 ? argv[3] : PLENARA_CAPTURE_LIBRARY);
  if (folder.empty()) return fail("cannot lay out the program with the capture library");

  const std::vector<Showcase> cycles = cycleShowcases();
  const int size = sharedCropSize(folder, cycles);
  if (size == 0) return fail("the program drew no frames");
  for (const Showcase& showcase : cycles) {
    if (!saveCycle(folder, showcase, size, out)) return 1;
  }
  if (!saveWholeWindow(folder, out) || !saveSmoothAndFlat(folder, out)) return 1;
  fs::remove_all(folder);
  return 0;
}
