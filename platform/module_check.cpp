/*
 * Decides from an open descriptor whether the file is an ELF shared object that fits this machine
 * and is not cut short. The header is read and matched against the running program's own, then the
 * program header table is bounded and read, then each segment's range is checked. Each step trusts
 * only numbers the one before has verified.
 */
#include "platform/module_check.h"

#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

bool readAt(int fd, void* into, std::size_t size, std::uint64_t offset) {
  return pread(fd, into, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

// Subtracting after the first comparison avoids a sum that could wrap: offset 2^64-1 with size 2
// would add up to 1 and seem to fit.
bool fits(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
  return offset <= fileSize && size <= fileSize - offset;
}

}  // namespace

// The linker's name for the program's own ELF header.
extern "C" const ElfW(Ehdr) __ehdr_start [[gnu::visibility("hidden")]];

namespace {

// Of this machine: the class, byte order and machine of the program itself.
bool isSharedObjectOfThisMachine(const ElfW(Ehdr) & header) {
  return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
         header.e_ident[EI_CLASS] == (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) &&
         header.e_ident[EI_DATA] == __ehdr_start.e_ident[EI_DATA] && header.e_machine == __ehdr_start.e_machine &&
         header.e_type == ET_DYN && header.e_phentsize == sizeof(ElfW(Phdr)) &&
         header.e_phnum > 0 && header.e_phnum <= maximumProgramHeaders;
}

}  // namespace

bool isCompleteSharedObject(int fd) {
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  const auto fileSize = static_cast<std::uint64_t>(status.st_size);

  ElfW(Ehdr) header;
  if (!readAt(fd, &header, sizeof header, 0) || !isSharedObjectOfThisMachine(header)) return false;
  // The header check has capped the count at maximumProgramHeaders, which also bounds the vector
  // below.
  const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
  if (!fits(header.e_phoff, tableSize, fileSize)) return false;

  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  if (!readAt(fd, segments.data(), tableSize, header.e_phoff)) return false;
  // The size in the file is tested, not p_memsz, which may be larger where the loader fills with
  // zeros.
  for (const ElfW(Phdr) & segment : segments)
    if (!fits(segment.p_offset, segment.p_filesz, fileSize)) return false;
  return true;
}
