// Keys as the character codes the program takes: what a key typed, as a
// window system's keyboard library gives it, and the web page's keys, the
// way the desktop's key events give them.
#include <gtest/gtest.h>

#include "platform/policy/key_bytes.h"
#include "platform/web/key_codes.h"

namespace {

TEST(KeyBytes, WhatAKeyTypedIsItsLatin1CodeOrNone) {
  const std::pair<const char*, int> cases[] = {
      {"1", 49},    {"5", 53},   {" ", 32},   {"a", 97},    {"A", 65},   {"!", 33},      {"~", 126},
      {"\r", 13},  {"\x1b", 27}, {"\b", 8},  {"\t", 9},   {"\x7f", 127}, {"é", 0xE9},   {"ÿ", 0xFF},
      {"\xc2\xa0", 0xA0},
      // Nothing typed, more than one character, beyond Latin-1, other
      // control characters, a broken sequence.
      {"", -1},     {"ab", -1},  {"€", -1},   {"\n", -1},   {"\x01", -1}, {"\xc2\x85", -1}, {"\xc3", -1}};
  for (const auto& [typed, code] : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(typed)));
    EXPECT_EQ(keyByteOfText(typed), code);
  }
  EXPECT_EQ(keyByteOfText(nullptr), -1);
  for (const auto& [character, code] : {std::pair{0x31u, 49}, {0x0Du, 13}, {0xFFu, 0xFF}, {0x20ACu, -1}, {0x03u, -1}}) {
    SCOPED_TRACE(character);
    EXPECT_EQ(keyByteOfCharacter(character), code);
  }
}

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
