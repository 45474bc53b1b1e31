#include "harness/files.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::vector<std::string>& foldersMade() {
  static std::vector<std::string> folders;
  return folders;
}

void removeFoldersMade() {
  std::error_code ignored;
  for (const std::string& folder : foldersMade()) std::filesystem::remove_all(folder, ignored);
}

}  // namespace

std::string makeTemporaryFolder(const std::string& name) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                        "/plenara-" + name + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  if (foldersMade().empty()) std::atexit(removeFoldersMade);
  foldersMade().push_back(pattern);
  return pattern;
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}
