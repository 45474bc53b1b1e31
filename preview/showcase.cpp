// The showcase for the README and for a machine without a display: the
// real program's frames drawn by frame number through the capture library
// (off screen, no X server), each solid's morph cycle as an animated
// picture cut out around the solid, and one still of the whole window. Two
// runs on the same GL make the same bytes.
// Usage: plenara_showcase PROGRAM FOLDER [CAPTURE_LIBRARY]; without the
// library, the build's own egl_capture backend.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/program_layout.h"
#include "harness/statistics.h"
#include "preview/animation.h"
#include "preview/crop.h"

namespace fs = std::filesystem;

namespace {

// One morph cycle takes 2π / 0.05 ≈ 126 frames. It is taken from the
// puffed-up peak (the clock at π/2, frame 32) round to it again, every
// second frame, and shown at 30 frames a second: the speed of the demo at
// 60 frames a second.
constexpr int firstFrame = 32;
constexpr int lastFrame = firstFrame + 124;
constexpr int frameStep = 2;
constexpr int frameMilliseconds = 33;

struct Key {
  int beforeFrame;
  unsigned char code;
};

struct Showcase {
  const char* name;  // the file's name, as the README shows it
  std::vector<Key> keys;
};

const Showcase showcases[] = {
    {"1-tetrahedron", {{0, '1'}}},
    {"2-cube", {{0, '2'}}},
    {"3-octahedron", {{0, '3'}}},
    {"4-dodecahedron", {{0, '4'}}},
    {"5-icosahedron", {{0, '5'}}},
    {"6-grey-faces", {{0, '5'}, {0, ' '}}},
    {"7-flat-shading", {{0, '4'}, {0, '\r'}}},
};

// The still of the whole window: the icosahedron's first frame.
constexpr const char* stillName = "8-full-window.png";

int fail(const std::string& what) {
  std::fprintf(stderr, "plenara showcase: %s\n", what.c_str());
  return 1;
}

// The program and the capture library laid out as the program looks for
// its library.
std::string programFolder(const std::string& program, const std::string& captureLibrary) {
  const std::string folder = makeTemporaryFolder("showcase");
  if (folder.empty()) return {};
  layOutProgram(folder, program, captureLibrary);
  return folder;
}

// The frames of one run of the program with the keys given.
std::vector<Picture> captureFrames(const std::string& folder, const Showcase& showcase) {
  const std::string frames = makeTemporaryFolder("frames");
  std::string script = "frames=" + std::to_string(lastFrame + 1) + " capture=" +
                       std::to_string(firstFrame) + "-" + std::to_string(lastFrame) + "/" +
                       std::to_string(frameStep) + " out=" + frames;
  for (const Key& key : showcase.keys)
    script += " key=" + std::to_string(key.beforeFrame) + ":" + std::to_string(key.code);
  ChildSetup setup;
  setup.command = {folder + "/plenara"};
  setup.environment = childEnvironment({"TINYGL_CAPTURE_SCRIPT=" + script});
  setup.descriptors = {{0, "/dev/null", O_RDONLY}, {1, "/dev/null", O_WRONLY}, {2, "", 0, 2}};
  const pid_t child = startChild(setup);
  std::vector<Picture> pictures;
  if (child <= 0 || waitForChild(child) != 0) return pictures;
  for (int frame = firstFrame; frame <= lastFrame; frame += frameStep) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.ppm", frame);
    pictures.push_back(Picture::loadPpm(frames + name));
    if (pictures.back().pixels.empty()) return {};
  }
  fs::remove_all(frames);
  return pictures;
}


}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return fail("usage: plenara_showcase PROGRAM FOLDER [CAPTURE_LIBRARY]");
  const std::string out = argv[2];
  fs::create_directories(out);
  const std::string folder = programFolder(argv[1], argc == 4 ? argv[3] : PLENARA_CAPTURE_LIBRARY);
  if (folder.empty()) return fail("cannot lay out the program with the capture library");

  for (const Showcase& showcase : showcases) {
    const std::vector<Picture> frames = captureFrames(folder, showcase);
    if (frames.empty()) return fail(std::string("the program drew no frames for ") + showcase.name);
    const int size = cropSizeFor(frames);
    std::vector<Picture> crops;
    std::vector<double> shares;
    for (const Picture& frame : frames) {
      crops.push_back(croppedAroundTheSolid(frame, size));
      shares.push_back(litShare(crops.back()));
    }
    const std::string path = out + "/" + showcase.name + ".webp";
    if (!writeAnimation(path, crops, frameMilliseconds)) return fail("cannot write " + path);
    std::printf("plenara showcase: saved %s: %zu frames of %d x %d, a median %.1f %% of it the solid\n",
                path.c_str(), crops.size(), size, size, 100 * median(shares));
    if (std::string(showcase.name) == "5-icosahedron") {
      const std::string still = out + "/" + stillName;
      if (!frames.front().savePng(still)) return fail("cannot write " + still);
      std::printf("plenara showcase: saved %s: the whole window\n", still.c_str());
    }
  }
  return 0;
}
