#include "platform/web/key_codes.h"

#include <cstring>

namespace {

struct NamedKey {
  const char* name;
  int code;
};

constexpr NamedKey namedKeys[] = {{"Enter", 13}, {"Escape", 27}, {"Backspace", 8}, {"Delete", 127}};

// The one code point of a UTF-8 text of one character, or -1.
int onlyCodePoint(const char* text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (bytes[0] != 0 && bytes[0] < 0x80 && bytes[1] == 0) return bytes[0];
  if ((bytes[0] & 0xE0) == 0xC0 && (bytes[1] & 0xC0) == 0x80 && bytes[2] == 0)
    return (bytes[0] & 0x1F) << 6 | (bytes[1] & 0x3F);
  return -1;
}

}  // namespace

int characterCode(const char* key, bool ctrl, bool alt, bool meta) {
  if (key == nullptr || ctrl || alt || meta) return -1;
  for (const NamedKey& named : namedKeys)
    if (std::strcmp(key, named.name) == 0) return named.code;
  const int character = onlyCodePoint(key);
  const bool printable = (character >= 0x20 && character < 0x7F) || (character >= 0xA0 && character <= 0xFF);
  return printable ? character : -1;
}
