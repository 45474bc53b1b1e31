#include "platform/web/key_codes.h"

#include <cstring>

#include "platform/policy/key_bytes.h"

namespace {

// The keys a browser names instead of giving what they type.
struct NamedKey {
  const char* name;
  const char* typed;
};

constexpr NamedKey namedKeys[] = {{"Enter", "\r"}, {"Escape", "\x1b"}, {"Backspace", "\b"}, {"Delete", "\x7f"}};

}  // namespace

int characterCode(const char* key, bool ctrl, bool alt, bool meta) {
  if (key == nullptr || ctrl || alt || meta) return -1;
  for (const NamedKey& named : namedKeys)
    if (std::strcmp(key, named.name) == 0) return keyByteOfText(named.typed);
  // A name of more than one character (Tab, ArrowLeft, F1) types nothing
  // here: TAB is the browser's, to move between the page's controls.
  return keyByteOfText(key);
}
