// What the loader is handed only after a check: ELF headers made by hand,
// each a few bytes, against isCompleteSharedObject.
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <limits>
#include <string>

#include "platform/module_check.h"

namespace {

// A file of one ELF header and `phnum` program headers, the first a
// loadable segment covering the whole file.
struct Module {
  Elf64_Ehdr header = {};
  std::vector<Elf64_Phdr> segments;
  std::size_t size() const { return sizeof header + segments.size() * sizeof(Elf64_Phdr); }
};

Module wellFormed(int phnum = 2) {
  Module m;
  std::memcpy(m.header.e_ident, ELFMAG, SELFMAG);
  m.header.e_ident[EI_CLASS] = ELFCLASS64;
  m.header.e_ident[EI_DATA] = ELFDATA2LSB;
  m.header.e_ident[EI_VERSION] = EV_CURRENT;
  m.header.e_type = ET_DYN;
  m.header.e_machine = EM_X86_64;
  m.header.e_version = EV_CURRENT;
  m.header.e_phoff = sizeof(Elf64_Ehdr);
  m.header.e_ehsize = sizeof(Elf64_Ehdr);
  m.header.e_phentsize = sizeof(Elf64_Phdr);
  m.header.e_phnum = static_cast<Elf64_Half>(phnum);
  m.segments.resize(static_cast<std::size_t>(phnum));
  m.segments[0].p_type = PT_LOAD;
  m.segments[0].p_filesz = m.size();
  return m;
}

// The bytes in a file of their own, checked through its descriptor.
bool check(const std::string& bytes) {
  const int fd = memfd_create("module", MFD_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  const bool complete = written && isCompleteSharedObject(fd);
  close(fd);
  return complete;
}

std::string bytesOf(const Module& m) {
  std::string bytes(reinterpret_cast<const char*>(&m.header), sizeof m.header);
  for (const Elf64_Phdr& segment : m.segments)
    bytes.append(reinterpret_cast<const char*>(&segment), sizeof segment);
  return bytes;
}

struct Craft {
  const char* name;
  bool complete;
  void (*change)(Module&);
};

void PrintTo(const Craft& craft, std::ostream* out) { *out << craft.name; }

const Craft crafts[] = {
    {"wellFormed", true, [](Module&) {}},
    {"notElf", false, [](Module& m) { m.header.e_ident[EI_MAG1] = 'X'; }},
    {"otherClass", false, [](Module& m) { m.header.e_ident[EI_CLASS] = ELFCLASS32; }},
    {"executable", false, [](Module& m) { m.header.e_type = ET_EXEC; }},
    {"otherHeaderSize", false, [](Module& m) { m.header.e_phentsize = sizeof(Elf32_Phdr); }},
    {"noProgramHeaders", false, [](Module& m) {
       m.header.e_phnum = 0;
       m.segments.clear();
     }},
    {"mostProgramHeaders", true, [](Module& m) {
       m = wellFormed(maximumProgramHeaders);
     }},
    {"tooManyProgramHeaders", false, [](Module& m) {
       m = wellFormed(maximumProgramHeaders + 1);
     }},
    {"programHeadersPastTheEnd", false, [](Module& m) { m.header.e_phoff = m.size(); }},
    {"programHeadersOverflow", false, [](Module& m) {
       m.header.e_phoff = std::numeric_limits<Elf64_Off>::max() - 8;
     }},
    {"segmentPastTheEnd", false, [](Module& m) { m.segments[1].p_filesz = m.size() + 1; }},
    {"segmentStartsPastTheEnd", false, [](Module& m) { m.segments[1].p_offset = m.size() + 1; }},
    {"segmentOffsetAndSizeOverflow", false, [](Module& m) {
       m.segments[1].p_offset = std::numeric_limits<Elf64_Off>::max() - 8;
       m.segments[1].p_filesz = 16;
     }},
};

class ModuleCheckTest : public testing::TestWithParam<Craft> {};

TEST_P(ModuleCheckTest, TakesOnlyACompleteSharedObjectOfThisMachine) {
  Module module = wellFormed();
  GetParam().change(module);
  EXPECT_EQ(check(bytesOf(module)), GetParam().complete);
}

INSTANTIATE_TEST_SUITE_P(Headers, ModuleCheckTest, testing::ValuesIn(crafts),
                         [](const testing::TestParamInfo<Craft>& test) {
                           return std::string(test.param.name);
                         });

TEST(ModuleCheck, CutHeadersAndOtherFilesAreRefused) {
  const std::string whole = bytesOf(wellFormed());
  EXPECT_FALSE(check(""));
  EXPECT_FALSE(check(whole.substr(0, sizeof(Elf64_Ehdr) - 1)));
  EXPECT_FALSE(check(whole.substr(0, whole.size() - 1)));
  EXPECT_FALSE(isCompleteSharedObject(-1));
}

}  // namespace
