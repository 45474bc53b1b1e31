#include "tools/solid_pictures.h"

#include <cctype>

std::string solidPictureName(const SolidSettings& solid) {
  std::string name(1, solid.key);
  bool apart = true;  // a letter or digit after others starts a new word
  for (const char* c = solid.name; *c != '\0'; ++c) {
    const unsigned char letter = static_cast<unsigned char>(*c);
    if (!std::isalnum(letter)) {
      apart = true;
      continue;
    }
    if (apart) name += '-';
    name += static_cast<char>(std::tolower(letter));
    apart = false;
  }
  return name;
}
