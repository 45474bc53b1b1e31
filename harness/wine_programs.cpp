#include "harness/wine_programs.h"

#include <cstdlib>

#include "harness/child_process.h"
#include "harness/files.h"

namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

bool inWineSession() { return !variable("PLENARA_WINE_SESSION").empty() && !variable("WINEPREFIX").empty(); }

std::vector<std::string> wineEnvironment(std::vector<std::string> more) {
  std::vector<std::string> environment;
  for (const char* name : {"WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES", "PLENARA_WINE_SESSION"})
    if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
  environment.insert(environment.end(), more.begin(), more.end());
  return environment;
}

std::vector<std::string> underWine(const std::string& path, const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {"/usr/bin/wine", path};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

std::string makeWineFolder(const std::string& name) {
  return makeTemporaryFolderIn(variable("WINEPREFIX") + "/drive_c", name);
}

std::string windowsPathOf(const std::string& path) {
  std::string windows = "Z:" + path;
  for (char& c : windows)
    if (c == '/') c = '\\';
  return windows;
}

void sendKeyWithXdotool(const std::string& display, unsigned long window, const std::string& key) {
  ProcessOptions options;
  options.environment = {"DISPLAY=" + display};
  runProcess({"/usr/bin/xdotool", "key", "--window", std::to_string(window), key}, options);
}

std::string withWindowsLineEnds(const std::string& text) {
  std::string ended;
  for (char c : text) ended += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return ended;
}
