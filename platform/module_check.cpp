#include "platform/module_check.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

bool readAt(int fd, void* into, std::size_t size, off_t offset) {
  return pread(fd, into, size, offset) == static_cast<ssize_t>(size);
}

bool fits(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
  return offset <= fileSize && size <= fileSize - offset;
}

bool hasCompleteHeaders(int fd, std::uint64_t fileSize) {
  ElfW(Ehdr) header;
  if (!readAt(fd, &header, sizeof header, 0)) return false;
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_type != ET_DYN ||
      header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0)
    return false;
  const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
  if (!fits(header.e_phoff, tableSize, fileSize)) return false;

  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  if (!readAt(fd, segments.data(), tableSize, static_cast<off_t>(header.e_phoff))) return false;
  for (const ElfW(Phdr)& segment : segments)
    if (!fits(segment.p_offset, segment.p_filesz, fileSize)) return false;
  return true;
}

}  // namespace

bool isCompleteSharedObject(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status;
  bool complete = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                  hasCompleteHeaders(fd, static_cast<std::uint64_t>(status.st_size));
  close(fd);
  return complete;
}
