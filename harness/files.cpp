#include "harness/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::vector<std::string>& foldersMade() {
  static std::vector<std::string> folders;
  return folders;
}

// A folder that is gone or cannot be removed raises nothing, so the ones after it still get their
// turn.
void removeFoldersMade() {
  std::error_code ignored;
  for (const std::string& folder : foldersMade()) std::filesystem::remove_all(folder, ignored);
}

}  // namespace

std::string makeTemporaryFolderIn(const std::string& base, const std::string& name) {
  std::string pattern = base + "/plenara-" + name + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  if (foldersMade().empty()) std::atexit(removeFoldersMade);
  foldersMade().push_back(pattern);
  return pattern;
}

std::string makeTemporaryFolder(const std::string& name) {
  const char* base = std::getenv("TMPDIR");
  return makeTemporaryFolderIn(base != nullptr && *base != '\0' ? base : "/tmp", name);
}

std::string makeSharedTemporaryFolder(const std::string& name) { return makeTemporaryFolderIn("/tmp", name); }

std::string fileStartingWith(const std::string& folder, const std::string& prefix) {
  std::string found;
  if (DIR* listing = opendir(folder.c_str())) {
    while (dirent* entry = readdir(listing))
      if (std::string(entry->d_name).rfind(prefix, 0) == 0) found = folder + "/" + entry->d_name;
    closedir(listing);
  }
  return found;
}

bool isSocket(const std::string& path) {
  struct stat status;
  return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// A file that cannot be opened gives the same empty text as an empty file.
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

std::string writeWholeFile(const std::string& path, const void* bytes, std::size_t size) {
  std::string partial = path + ".XXXXXX";
  const int fd = mkstemp(partial.data());
  if (fd < 0) return std::strerror(errno);
  const auto* at = static_cast<const char*>(bytes);
  // write may take less than asked: of 10 bytes with 6 taken, the next round offers the last 4.
  for (std::size_t left = size; left > 0;) {
    const ssize_t wrote = write(fd, at, left);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      const std::string why = wrote < 0 ? std::strerror(errno) : "nothing could be written";
      close(fd);
      unlink(partial.c_str());
      return why;
    }
    at += wrote;
    left -= static_cast<std::size_t>(wrote);
  }
  // mkstemp makes the file for its owner alone; a picture is for anyone.
  const bool kept = fchmod(fd, 0644) == 0 && fsync(fd) == 0;
  // close may overwrite errno, so the reason of a failed fchmod or fsync is kept first.
  const int keptError = errno;
  const bool closed = close(fd) == 0;
  if (!kept || !closed || rename(partial.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(kept ? errno : keptError);
    unlink(partial.c_str());
    return why;
  }
  return {};
}
