#include "platform/policy/printable_text.h"

namespace {

bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// U+0080 to U+009F in UTF-8: C2 80 to C2 9F.
bool startsC1Control(std::string_view text, std::size_t at) {
  return at + 1 < text.size() && static_cast<unsigned char>(text[at]) == 0xC2 &&
         static_cast<unsigned char>(text[at + 1]) >= 0x80 && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

void appendEscaped(std::string& shown, unsigned char byte) {
  constexpr char digits[] = "0123456789abcdef";
  switch (byte) {
    case '\n': shown += "\\n"; return;
    case '\r': shown += "\\r"; return;
    case '\t': shown += "\\t"; return;
    default: break;
  }
  shown += "\\x";
  shown += digits[byte >> 4];
  shown += digits[byte & 0xF];
}

}  // namespace

std::string printableText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (startsC1Control(text, at)) {
      appendEscaped(shown, byte);
      appendEscaped(shown, static_cast<unsigned char>(text[++at]));
    } else if (isControl(byte)) {
      appendEscaped(shown, byte);
    } else {
      shown += text[at];
    }
  }
  return shown;
}
