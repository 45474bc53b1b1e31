// Outside input in a line of the program's: every control character is
// shown escaped, so that the line stays one line and a terminal is not
// steered by it; everything else is shown as it is.
#include <gtest/gtest.h>

#include <string>

#include "platform/policy/printable_text.h"

namespace {

using namespace std::string_literals;

TEST(PrintableText, ShowsEveryControlCharacterEscapedAndKeepsTheRest) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {":0", ":0"},
      {"wayland-1", "wayland-1"},
      {"/run/user/1000/wayland-0", "/run/user/1000/wayland-0"},
      {":98\n7", ":98\\n7"},
      {"a\rb\tc", "a\\rb\\tc"},
      {"\x1b[31m:0", "\\x1b[31m:0"},
      {"a\0b"s, "a\\x00b"},
      {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
      // C1 controls as UTF-8 gives them (U+0085, U+009B); other UTF-8 and
      // a broken sequence are kept, byte for byte.
      {"\xc2\x85\xc2\x9b", "\\xc2\\x85\\xc2\\x9b"},
      {"caf\xc3\xa9 \xc2\xa0\xe2\x82\xac", "caf\xc3\xa9 \xc2\xa0\xe2\x82\xac"},
      {"\xc2", "\xc2"},
      {"\xff\x85", "\xff\x85"},
      // A backslash is no control character.
      {"C:\\n", "C:\\n"},
  };
  for (const auto& [text, shown] : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(printableText(text), shown);
  }
}

// Whatever the bytes, the result holds no control character at all.
TEST(PrintableText, LeavesNoByteAControlCharacter) {
  std::string everyByte;
  for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  for (int byte = 0x80; byte < 0xA0; ++byte) everyByte += "\xc2"s + static_cast<char>(byte);
  const std::string shown = printableText(everyByte);
  for (std::size_t at = 0; at < shown.size(); ++at) {
    const auto byte = static_cast<unsigned char>(shown[at]);
    EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << "at " << at;
    if (byte == 0xC2 && at + 1 < shown.size()) {
      const auto next = static_cast<unsigned char>(shown[at + 1]);
      EXPECT_FALSE(next >= 0x80 && next <= 0x9F) << "a C1 control at " << at;
    }
  }
}

}  // namespace
