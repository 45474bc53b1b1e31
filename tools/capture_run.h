// One run of the real program through the capture library, drawn by frame
// number: the same frames on every run.
#pragma once

#include <string>
#include <vector>

#include "harness/picture.h"

struct CaptureRun {
  struct Key {
    int beforeFrame;
    unsigned char code;
  };
  std::vector<Key> keys;
  int firstFrame = 0;  // the frames kept: first, first + step, ... up to last
  int lastFrame = 0;
  int frameStep = 1;
  int width = 640;  // the window's
  int height = 480;
};

// The program and the capture library laid out as the program looks for
// its library, in a temporary folder; empty when it cannot be made.
std::string captureProgramFolder(const std::string& program, const std::string& captureLibrary);

// The frames kept, in order; none when the program fails.
std::vector<Picture> captureFrames(const std::string& folder, const CaptureRun& run);
