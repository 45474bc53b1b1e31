// The solid table written out for the build, which makes every list of the
// solids users read from it: each solid's key, its name and the name it
// goes by where room is short, in the table's order, as JSON.
// Usage: plenara_solid_list FILE
#include <cstdio>
#include <string>

#include "app/solid_table.h"

namespace {

// A JSON string: the name between quotes, its quotes and backslashes
// escaped.
std::string quoted(const std::string& text) {
  std::string result = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') result += '\\';
    result += c;
  }
  return result + "\"";
}

// The part of the name in brackets, where it has one ("Cube" of
// "Hexahedron (Cube)"); else the name.
std::string shortNameOf(const std::string& name) {
  const std::size_t open = name.find('(');
  const std::size_t close = name.find(')', open);
  if (open == std::string::npos || close == std::string::npos) return name;
  return name.substr(open + 1, close - open - 1);
}

std::string solidList() {
  std::string list = "{\"solids\": [\n";
  for (int i = 0; i < solidCount; ++i) {
    const SolidSettings& solid = solidTable[i];
    list += "  {\"key\": " + quoted(std::string(1, solid.key)) + ", \"name\": " + quoted(solid.name) +
            ", \"shortName\": " + quoted(shortNameOf(solid.name)) + "}";
    list += i + 1 < solidCount ? ",\n" : "\n";
  }
  return list + "]}\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: plenara_solid_list FILE\n", stderr);
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "w");
  bool written = file != nullptr && std::fputs(solidList().c_str(), file) >= 0;
  if (file != nullptr) written = std::fclose(file) == 0 && written;
  if (!written) std::fprintf(stderr, "plenara_solid_list: cannot write %s\n", argv[1]);
  return written ? 0 : 1;
}
