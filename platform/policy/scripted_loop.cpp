/*
 * Reads a script of words separated by white space into a ScriptedRun, and can play one to a set
 * of callbacks. Playing sends the opening reshape, then for each turn its reshapes, its keys, idle
 * and, if asked for, a redraw. Callbacks that are null are skipped.
 */
#include "platform/policy/scripted_loop.h"

#include <cstdio>
#include <sstream>

namespace {

void applyWord(ScriptedRun& script, const std::string& word) {
  int a = 0;
  int b = 0;
  int c = 1;
  if (std::sscanf(word.c_str(), "size=%dx%d", &a, &b) == 2) {
    script.width = a;
    script.height = b;
  } else if (std::sscanf(word.c_str(), "frames=%d", &a) == 1) {
    script.frames = a;
  } else if (std::sscanf(word.c_str(), "key=%d:%d", &a, &b) == 2) {
    script.keys.push_back({a, static_cast<unsigned char>(b)});
  } else if (std::sscanf(word.c_str(), "reshape=%d:%dx%d", &a, &b, &c) == 3) {
    script.reshapes.push_back({a, b, c});
  } else if (std::sscanf(word.c_str(), "capture=%d-%d/%d", &a, &b, &c) >= 2) {
    script.captureFirst = a;
    script.captureLast = b;
    script.captureStep = c > 0 ? c : 1;
  } else if (word.rfind("out=", 0) == 0) {
    script.folder = word.substr(4);
  } else if (word == "window=fail") {
    script.windowFails = true;
  } else {
    script.otherWords.push_back(word);
  }
}

void deliverReshapes(const ScriptedRun& script, const ScriptedCallbacks& callbacks, int turn) {
  for (const ScriptedRun::Reshape& reshape : script.reshapes)
    if (reshape.beforeFrame == turn && callbacks.reshape != nullptr)
      callbacks.reshape(reshape.width, reshape.height);
}

void deliverKeys(const ScriptedRun& script, const ScriptedCallbacks& callbacks, int turn) {
  for (const ScriptedRun::Key& key : script.keys)
    if (key.beforeFrame == turn && callbacks.keyboard != nullptr) callbacks.keyboard(key.code, 0, 0);
}

}  // namespace

// Null text reads as no words, which leaves the struct's defaults.
ScriptedRun readScriptedRun(const char* text) {
  ScriptedRun script;
  std::istringstream words(text != nullptr ? text : "");
  for (std::string word; words >> word;) applyWord(script, word);
  return script;
}

// The turn is counted in the caller's variable, so code run from a callback can see the current
// one through it.
void runScriptedLoop(const ScriptedRun& script, ScriptedCallbacks& callbacks, int& turn) {
  if (callbacks.reshape != nullptr) callbacks.reshape(script.width, script.height);
  for (turn = 0; turn < script.frames; ++turn) {
    deliverReshapes(script, callbacks, turn);
    deliverKeys(script, callbacks, turn);
    if (callbacks.idle != nullptr) callbacks.idle();
    if (callbacks.redisplayPosted && callbacks.display != nullptr) {
      // Cleared before the call, so that a redisplay posted from within display lasts until the
      // next turn.
      callbacks.redisplayPosted = false;
      callbacks.display();
    }
  }
  // Keys numbered with the frame count itself arrive here, after the last frame, with no idle or
  // redraw behind them.
  deliverKeys(script, callbacks, script.frames);
}
