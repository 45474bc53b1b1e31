// The web page's keys as the character codes the program takes, the way
// the desktop's key events give them.
#include <gtest/gtest.h>

#include "platform/web/key_codes.h"

namespace {

struct KeyCase {
  const char* key;  // KeyboardEvent.key
  bool ctrl, alt, meta;
  int code;
};

TEST(KeyCodes, EachKeyIsTheCodeItTypesOrTheBrowsers) {
  const KeyCase cases[] = {
      {"1", false, false, false, 49},    {"5", false, false, false, 53},   {" ", false, false, false, 32},
      {"Enter", false, false, false, 13}, {"Escape", false, false, false, 27},
      {"Backspace", false, false, false, 8}, {"Delete", false, false, false, 127},
      {"a", false, false, false, 97},    {"A", false, false, false, 65},   {"!", false, false, false, 33},
      {"~", false, false, false, 126},   {"é", false, false, false, 0xE9}, {"ÿ", false, false, false, 0xFF},
      // Keys that type nothing, and those the browser's shortcuts hold.
      {"Tab", false, false, false, -1},  {"ArrowLeft", false, false, false, -1}, {"F1", false, false, false, -1},
      {"Shift", false, false, false, -1}, {"€", false, false, false, -1},   {"", false, false, false, -1},
      {"1", true, false, false, -1},     {"r", true, false, false, -1},    {"Enter", false, true, false, -1},
      {"q", false, false, true, -1},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(characterCode(c.key, c.ctrl, c.alt, c.meta), c.code);
  }
  EXPECT_EQ(characterCode(nullptr, false, false, false), -1);
}

}  // namespace
