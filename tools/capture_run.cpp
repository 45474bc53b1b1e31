/*
 * Runs the program once per request with a script in its environment that says which frames to
 * draw and keep, then loads the kept frames from a temporary folder. captureProgramFolder comes
 * first; its folder can serve many runs and is the caller's to remove.
 */
#include "tools/capture_run.h"

#include <cstdio>
#include <filesystem>

#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/program_layout.h"

namespace fs = std::filesystem;

namespace {

// Frames count from 0, so the total is one more than the last: frames 32 to 156 in steps of 2 give
// "frames=157 capture=32-156/2".
std::string scriptOf(const CaptureRun& run, const std::string& out) {
  std::string script = "size=" + std::to_string(run.width) + "x" + std::to_string(run.height) +
                       " frames=" + std::to_string(run.lastFrame + 1) + " capture=" +
                       std::to_string(run.firstFrame) + "-" + std::to_string(run.lastFrame) + "/" +
                       std::to_string(run.frameStep) + " out=" + out;
  for (const CaptureRun::Key& key : run.keys)
    script += " key=" + std::to_string(key.beforeFrame) + ":" + std::to_string(key.code);
  return script;
}

}  // namespace

std::string captureProgramFolder(const std::string& program, const std::string& captureLibrary) {
  const std::string folder = makeTemporaryFolder("showcase");
  if (folder.empty()) return {};
  layOutProgram(folder, program, captureLibrary);
  return folder;
}

std::vector<Picture> captureFrames(const std::string& folder, const CaptureRun& run) {
  const std::string frames = makeTemporaryFolder("frames");
  ChildSetup setup;
  setup.command = {folder + "/plenara"};
  setup.environment = childEnvironment({"TINYGL_CAPTURE_SCRIPT=" + scriptOf(run, frames)});
  setup.descriptors = {{0, "/dev/null", O_RDONLY}, {1, "/dev/null", O_WRONLY}, {2, "", 0, 2}};
  const pid_t child = startChild(setup);
  std::vector<Picture> pictures;
  const bool drawn = child > 0 && waitForChild(child) == 0;
  for (int frame = run.firstFrame; drawn && frame <= run.lastFrame; frame += run.frameStep) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.ppm", frame);
    pictures.push_back(Picture::loadPpm(frames + name));
    // One frame without pixels discards them all, so a caller never gets a sequence with gaps.
    if (pictures.back().pixels.empty()) {
      pictures.clear();
      break;
    }
  }
  fs::remove_all(frames);
  return pictures;
}
