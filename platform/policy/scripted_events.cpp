#include "platform/policy/scripted_events.h"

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

}  // namespace

ScriptedRun readScriptedRun(const char* text) {
  ScriptedRun script;
  std::istringstream words(text != nullptr ? text : "");
  for (std::string word; words >> word;) applyWord(script, word);
  return script;
}

void takeScriptedEvents(ScriptedTurns& turns, WindowEvents& events) {
  const ScriptedRun& script = turns.script;
  if (turns.turn == 0) events.push_back(reshapeEvent(script.width, script.height));
  for (const ScriptedRun::Reshape& reshape : script.reshapes)
    if (reshape.beforeFrame == turns.turn) events.push_back(reshapeEvent(reshape.width, reshape.height));
  for (const ScriptedRun::Key& key : script.keys)
    if (key.beforeFrame == turns.turn) events.push_back(keyEvent(key.code));
  if (turns.turn >= script.frames) events.push_back(eventOf(WindowEvent::Kind::close));
  ++turns.turn;
}
