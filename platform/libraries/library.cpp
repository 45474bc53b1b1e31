#include "platform/libraries/library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/libraries/library_header.h"
#include "platform/libraries/guarded_load.h"
#include "platform/libraries/module_check.h"
#include "platform/policy/printable_text.h"

namespace fs = std::filesystem;

namespace {

// Start-up hooks run before the program's static objects are made, so the
// record of the search is made on first use.
LibrarySearch& lastSearch() {
  static LibrarySearch search;
  return search;
}

// Only a plain file name: a path could lead out of the library folders.
bool isPlainFileName(const char* name) {
  return name != nullptr && name[0] != '\0' && std::strchr(name, '/') == nullptr &&
         std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// The file the program's code is mapped from, as the kernel records it for
// the mapping that holds this function: the executable, also when it was
// started through the dynamic loader (where /proc/self/exe names the
// loader). Empty when that record is no path to the very same file now (a
// memfd, a file deleted or replaced since), whose folder is then unknown.
fs::path programFile() {
  const auto here = reinterpret_cast<std::uintptr_t>(&programFile);
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    unsigned long start = 0, end = 0, inode = 0;
    unsigned int major = 0, minor = 0;
    unsigned long long offset = 0;
    char permissions[5] = {};
    int pathAt = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx %4s %llx %x:%x %lu %n", &start, &end, permissions, &offset, &major,
                    &minor, &inode, &pathAt) < 7 ||
        here < start || here >= end)
      continue;
    const std::string path = line.substr(static_cast<std::size_t>(pathAt));
    struct stat status;
    if (path.empty() || path[0] != '/' || stat(path.c_str(), &status) != 0 || status.st_ino != inode ||
        status.st_dev != makedev(major, minor))
      return {};
    return path;
  }
  return {};
}

std::vector<fs::path> libraryFolders() {
  const fs::path executable = programFile();
  if (executable.empty()) return {};
  const fs::path folder = executable.parent_path();
  std::vector<fs::path> folders = {folder / "libs"};
  if (folder.filename() == "bin") folders.push_back(folder.parent_path() / "lib" / "plenara");
  return folders;
}

std::string joined(const std::vector<fs::path>& folders) {
  std::string text;
  for (const fs::path& folder : folders) text += (text.empty() ? "" : " or ") + folder.string();
  return text;
}

// A descriptor that closes itself.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(-1); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Why an entry cannot be trusted, or null when it can: its owner must be
// root or us, and nobody else may write to it; a folder others may write to
// counts only when it is sticky, since then nobody else can replace what we
// own in it (its entries are checked in turn).
const char* distrust(const struct stat& status, bool isFolder) {
  if (status.st_uid != 0 && status.st_uid != geteuid()) return "not owned by you or root";
  if (isFolder && (status.st_mode & S_ISVTX) != 0) return nullptr;
  if ((status.st_mode & S_IWOTH) != 0) return "writable by others";
  if ((status.st_mode & S_IWGRP) != 0) return "writable by its group";
  return nullptr;
}

enum class Found { nothing, refused, opened };

Found refuse(const fs::path& path, const std::string& reason) {
  lastSearch().path = path.string();
  lastSearch().reason = reason;
  return Found::refused;
}

// A call on `path` failed: why, in the system's words. Out of descriptors,
// the path is beside the point.
Found refuseForErrno(const fs::path& path) {
  if (errno == EMFILE || errno == ENFILE) return refuse("", "too many open files");
  return refuse(path, std::strerror(errno));
}

bool isLink(int folderFd, const fs::path& entry) {
  struct stat status;
  return fstatat(folderFd, entry.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
}

// Opens `folder` from / down, one component at a time and never through a
// link, checking each as it goes; `into` holds the folder's descriptor.
Found openTrustedFolder(const fs::path& folder, Descriptor& into) {
  into.reset(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  fs::path reached = "/";
  for (const fs::path& component : folder.relative_path()) {
    struct stat status;
    if (into.get() < 0 || fstat(into.get(), &status) != 0)
      return refuseForErrno(reached);
    if (const char* why = distrust(status, true)) return refuse(reached, why);
    reached /= component;
    const int next = openat(into.get(), component.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno == ENOENT) return Found::nothing;
    if (next < 0 && errno == ENOTDIR) return refuse(reached, isLink(into.get(), component) ? "a symbolic link" : "not a folder");
    if (next < 0) return refuseForErrno(reached);
    into.reset(next);
  }
  struct stat status;
  if (fstat(into.get(), &status) != 0) return refuseForErrno(folder);
  if (const char* why = distrust(status, true)) return refuse(folder, why);
  return Found::opened;
}

// The library file in `folder`, open in `file`: nothing when there is none,
// refused when there is an entry of that name that cannot be trusted or is
// no regular file.
Found openTrustedFile(const fs::path& folder, const char* name, Descriptor& file) {
  Descriptor folderFd;
  const Found reached = openTrustedFolder(folder, folderFd);
  if (reached != Found::opened) return reached;

  const fs::path path = folder / name;
  struct stat entry;
  if (fstatat(folderFd.get(), name, &entry, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? Found::nothing : refuseForErrno(path);
  // Looked at before opening, so that no device or FIFO is ever opened.
  if (S_ISLNK(entry.st_mode)) return refuse(path, "a symbolic link");
  if (!S_ISREG(entry.st_mode)) return refuse(path, "not a regular file");

  file.reset(openat(folderFd.get(), name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
  struct stat status;
  if (file.get() < 0 || fstat(file.get(), &status) != 0) return refuseForErrno(path);
  if (!S_ISREG(status.st_mode)) return refuse(path, "not a regular file");
  if (const char* why = distrust(status, false)) return refuse(path, why);
  if (!isCompleteSharedObject(file.get()))
    return refuse(path, "not a complete shared object of this machine");
  lastSearch().path = path.string();
  return Found::opened;
}

// Why the file cannot be a library by what it defines, judged before any of
// its code runs; null when it may be loaded. A file without the entry point
// (another program's shared object, a sanitizer's runtime) would run its
// constructors for nothing.
const char* entryPointProblem(int fd) {
  switch (definedSymbol(fd, PLATFORM_LIBRARY_ENTRY_POINT)) {
    case DefinedSymbol::function: return nullptr;
    case DefinedSymbol::notAFunction: return "its entry point " PLATFORM_LIBRARY_ENTRY_POINT " is not a function";
    case DefinedSymbol::none: break;
  }
  return "has no entry point " PLATFORM_LIBRARY_ENTRY_POINT;
}

// The line for a caller that words none: the file and what happened.
std::string pathAndReason(const LibrarySearch& search, const std::string& reason) {
  return printableText(search.path) + ": " + printableText(reason) + "\n";
}

// Loads the very file `fd` refers to, as it was checked.
Library* loadModule(int fd, const char* name, int version, UnusableLibraryLine lineFor) {
  if (const char* why = entryPointProblem(fd)) return refuse(lastSearch().path, why), nullptr;
  const UnusableLibraryLine line = lineFor != nullptr ? lineFor : pathAndReason;
  const GuardedLoad load =
      loadGuarded(fd, name, version, [line](const std::string& what) { return line(lastSearch(), what); });
  if (!load.problem.empty()) return refuse(lastSearch().path, load.problem), nullptr;
  return new Library{load.header, load.module};
}

}  // namespace

Library* OpenLibrary(const char* name, int version, UnusableLibraryLine lineFor) {
  lastSearch() = {};
  if (!isPlainFileName(name)) {
    lastSearch().reason = "not a plain file name";
    return nullptr;
  }
  const std::vector<fs::path> folders = libraryFolders();
  lastSearch().folders = joined(folders);

  // An entry that is there but unusable ends the search: the installed copy
  // is no fallback for a broken one beside the program.
  for (const fs::path& folder : folders) {
    Descriptor file;
    lastSearch().folder = folder.string();
    const Found found = openTrustedFile(folder, name, file);
    if (found == Found::refused) return nullptr;
    if (found == Found::opened) return loadModule(file.get(), name, version, lineFor);
    lastSearch().emptyFolders.push_back(folder.string());
  }
  lastSearch().folder.clear();
  return nullptr;
}

void CloseLibrary(Library* library) {
  // A library linked into the program was not opened here.
  if (library == nullptr || library->moduleHandle == nullptr) return;
  dlclose(library->moduleHandle);
  delete library;
}

void ForgetLibrary(Library* library) { delete library; }

const LibrarySearch& lastLibrarySearch() { return lastSearch(); }
