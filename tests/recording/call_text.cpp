// Calls as text: floats with nine significant digits and doubles with
// seventeen, which tell every value apart, so equal texts mean equal bits.
#include <cstdio>

#include "tests/recording/recording_library.h"

namespace {

std::string formatted(const char* format, double value) {
  // The longest text is a %.17g with sign, point and three-digit exponent, 24 characters, so
  // nothing is cut; %.0f is used for int values only.
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string unsignedText(unsigned int value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

std::string argumentText(const RecordedCall& call, int i) {
  const double value = call.arguments[i];
  // The letter was set when the argument was recorded. Every number was widened to double, which
  // holds 32-bit integers and floats exactly, so the casts back lose nothing.
  switch (call.kinds[i]) {
    case 'u': return unsignedText(static_cast<unsigned int>(value));
    case 'i': return formatted("%.0f", value);
    case 'f': return formatted("%.9g", value);
    case 'd': return formatted("%.17g", value);
    case 's':
      return call.pointer == nullptr ? "null"
                                     : "\"" + std::string(static_cast<const char*>(call.pointer)) + "\"";
    default: break;
  }
  // What remains is kind 'p'. Null is tested first because a null float array also has no values
  // and would otherwise read as a callback.
  if (call.pointer == nullptr) return "null";
  if (call.valueCount == 0) return "callback";
  std::string values = "{";
  for (int v = 0; v < call.valueCount; ++v)
    values += (v > 0 ? ", " : "") + formatted("%.9g", call.values[v]);
  return values + "}";
}

}  // namespace

// A rotation by 90 degrees about x comes out as glRotatef(90, 1, 0, 0).
std::string RecordedCall::text() const {
  std::string result = std::string(name) + "(";
  for (int i = 0; i < argumentCount; ++i)
    result += (i > 0 ? ", " : "") + argumentText(*this, i);
  return result + ")";
}

std::vector<std::string> callTexts(const std::vector<RecordedCall>& calls) {
  std::vector<std::string> texts;
  texts.reserve(calls.size());
  for (const RecordedCall& call : calls) texts.push_back(call.text());
  return texts;
}
