// The GLUT loop of a backend without a user: it runs a script frame by frame
// instead of waiting for events or a clock, so that a run is the same every
// time. The off-screen capture backends and the tests' recording library
// run it.
//
// The script is a line of words:
//   size=WxH         the window's size, given to the reshape callback first
//   frames=N         N turns, each the idle callback, then the display
//                    callback when a redisplay was asked for
//   key=F:CODE       the key CODE, delivered before turn F (F = N: after the
//                    last turn)
//   reshape=F:WxH    a reshape to W x H before turn F
//   capture=A-B/S    the frames A, A + S, ... up to B are to be saved
//   out=FOLDER       where they go
//   window=fail      glutCreateWindow fails
// Words the loop does not know are kept for the backend.
#pragma once

#include <string>
#include <vector>

struct ScriptedRun {
  int width = 640;
  int height = 480;
  int frames = 0;
  struct Key {
    int beforeFrame;
    unsigned char code;
  };
  std::vector<Key> keys;
  struct Reshape {
    int beforeFrame;
    int width;
    int height;
  };
  std::vector<Reshape> reshapes;
  int captureFirst = 0;
  int captureLast = -1;
  int captureStep = 1;
  std::string folder = ".";
  bool windowFails = false;
  std::vector<std::string> otherWords;

  bool captures(int frame) const {
    return frame >= captureFirst && frame <= captureLast && (frame - captureFirst) % captureStep == 0;
  }
};

ScriptedRun readScriptedRun(const char* text);

// The program's callbacks as the backend was given them, and whether a
// redisplay was asked for.
struct ScriptedCallbacks {
  void (*display)() = nullptr;
  void (*idle)() = nullptr;
  void (*reshape)(int, int) = nullptr;
  void (*keyboard)(unsigned char, int, int) = nullptr;
  bool redisplayPosted = false;
};

// Runs the script: the reshape to its size, then its turns. `turn` counts
// the turns as they run.
void runScriptedLoop(const ScriptedRun& script, ScriptedCallbacks& callbacks, int& turn);
