/*
 * Reduces typed text or a code point to one Latin-1 key byte, or -1. Text is first decoded to a
 * single code point and then passes the same filter as a bare number, so both ways in accept the
 * same keys.
 */
#include "platform/policy/key_bytes.h"

namespace {

// The one code point of a UTF-8 text of one character below 0x800, or -1.
int onlyCodePoint(const char* text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (bytes[0] != 0 && bytes[0] < 0x80 && bytes[1] == 0) return bytes[0];
  // Bytes 0xC3 0xA9 give 3 << 6 | 0x29, which is 233. The tests run left to right, so text ending
  // early is not read past its terminator.
  if ((bytes[0] & 0xE0) == 0xC0 && (bytes[1] & 0xC0) == 0x80 && bytes[2] == 0)
    return (bytes[0] & 0x1F) << 6 | (bytes[1] & 0x3F);
  return -1;
}

bool isControlKey(int character) {
  return character == '\r' || character == 27 || character == '\b' || character == '\t' || character == 127;
}

}  // namespace

int keyByteOfCharacter(unsigned int codePoint) {
  const bool printable = (codePoint >= 0x20 && codePoint < 0x7F) || (codePoint >= 0xA0 && codePoint <= 0xFF);
  return printable || isControlKey(static_cast<int>(codePoint)) ? static_cast<int>(codePoint) : -1;
}

int keyByteOfText(const char* utf8) {
  if (utf8 == nullptr) return -1;
  const int character = onlyCodePoint(utf8);
  return character < 0 ? -1 : keyByteOfCharacter(static_cast<unsigned int>(character));
}
