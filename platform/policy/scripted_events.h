// The events of a window without a user, from a script instead of a user,
// so that a run is the same every time: the window systems of the
// off-screen backends, of a scripted web page and of the tests' recording
// library give them, turn by turn of the policy's loop, which carries them
// out as any window system's.
//
// The script is a line of words:
//   size=WxH         the window's size, its first reshape
//   frames=N         N turns of the loop, each the idle callback, then the
//                    display callback when a redisplay was asked for; then
//                    the window closes
//   key=F:CODE       the key CODE, delivered before turn F (F = N: after the
//                    last turn)
//   reshape=F:WxH    the window's size W x H from turn F on (a reshape where
//                    that is a new size)
//   capture=A-B/S    the frames A, A + S, ... up to B are to be saved
//   out=FOLDER       where they go
//   window=fail      glutCreateWindow fails
// Words the loop does not know are kept for the backend.
#pragma once

#include <string>
#include <vector>

#include "platform/policy/window_system.h"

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

// A script as the policy's loop takes its turns.
struct ScriptedTurns {
  ScriptedRun script;
  int turn = 0;  // the turns taken
};

// The events before the next turn: the first its size, then the turn's
// reshapes and keys; after the last turn, its keys and the close.
void takeScriptedEvents(ScriptedTurns& turns, WindowEvents& events);
