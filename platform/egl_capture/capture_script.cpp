/*
 * Turns the capture script's text into a CaptureScript, word by word: a later setting replaces an
 * earlier one, keys add up, and unrecognised words are passed over.
 */
#include <cstdio>
#include <sstream>

#include "platform/egl_capture/capture_library.h"

CaptureScript readCaptureScript(const char* text) {
  CaptureScript script;
  std::istringstream words(text != nullptr ? text : "");
  for (std::string word; words >> word;) {
    int a = 0;
    int b = 0;
    // Stays 1 when capture= has no step, as in capture=2-6, which matches two numbers.
    int c = 1;
    if (std::sscanf(word.c_str(), "size=%dx%d", &a, &b) == 2) {
      script.width = a;
      script.height = b;
    } else if (std::sscanf(word.c_str(), "frames=%d", &a) == 1) {
      script.frames = a;
    } else if (std::sscanf(word.c_str(), "key=%d:%d", &a, &b) == 2) {
      script.keys.push_back({a, static_cast<unsigned char>(b)});
    } else if (std::sscanf(word.c_str(), "capture=%d-%d/%d", &a, &b, &c) >= 2) {
      script.captureFirst = a;
      script.captureLast = b;
      // captures() takes a remainder by the step, so it must not be 0.
      script.captureStep = c > 0 ? c : 1;
    } else if (word.rfind("out=", 0) == 0) {
      script.folder = word.substr(4);
    }
  }
  return script;
}
