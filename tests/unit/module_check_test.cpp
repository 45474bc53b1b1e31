// What the loader is handed only after a check: ELF headers made by hand,
// each a few bytes, against isCompleteSharedObject; and what a module
// defines as its entry point, found before any of its code runs.
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "harness/files.h"
#include "platform/libraries/module_check.h"
#include "tests/elf_bytes.h"

namespace {

// A file of one ELF header and `phnum` program headers, the first a
// loadable segment covering the whole file.
struct Module {
  // Zeroed, so a field that no test sets is 0 in the file.
  Elf64_Ehdr header = {};
  std::vector<Elf64_Phdr> segments;
  // The length bytesOf writes. With two program headers it is 64 + 2 * 56 = 176 bytes.
  std::size_t size() const { return sizeof header + segments.size() * sizeof(Elf64_Phdr); }
};

// The module the crafts start from. phnum must be at least 1, since segment 0 is filled in. The
// others stay all zero, which is type PT_NULL with no bytes in the file.
Module wellFormed(int phnum = 2) {
  Module m;
  std::memcpy(m.header.e_ident, ELFMAG, SELFMAG);
  m.header.e_ident[EI_CLASS] = ELFCLASS64;
  m.header.e_ident[EI_DATA] = ELFDATA2LSB;
  m.header.e_ident[EI_VERSION] = EV_CURRENT;
  m.header.e_type = ET_DYN;
  m.header.e_machine = EM_X86_64;
  m.header.e_version = EV_CURRENT;
  // The program headers come straight after the ELF header, the order in which bytesOf writes
  // them.
  m.header.e_phoff = sizeof(Elf64_Ehdr);
  m.header.e_ehsize = sizeof(Elf64_Ehdr);
  m.header.e_phentsize = sizeof(Elf64_Phdr);
  m.header.e_phnum = static_cast<Elf64_Half>(phnum);
  m.segments.resize(static_cast<std::size_t>(phnum));
  m.segments[0].p_type = PT_LOAD;
  // Taken after the resize, since size() counts the segments. The segment then ends exactly where
  // the file does, so a file one byte shorter no longer holds it.
  m.segments[0].p_filesz = m.size();
  return m;
}

// The bytes in a file of their own, checked through its descriptor.
bool check(const std::string& bytes) {
  // A file in memory needs no path or cleanup: it is gone once its descriptor is closed. The write
  // leaves the position at the end of the bytes, and the descriptor is handed on without being
  // rewound.
  const int fd = memfd_create("module", MFD_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  const bool complete = written && isCompleteSharedObject(fd);
  close(fd);
  return complete;
}

// Writes the segments the module has, whatever e_phnum and e_phoff say, so a craft can make the
// header disagree with the file.
std::string bytesOf(const Module& m) {
  std::string bytes(reinterpret_cast<const char*>(&m.header), sizeof m.header);
  for (const Elf64_Phdr& segment : m.segments)
    bytes.append(reinterpret_cast<const char*>(&segment), sizeof segment);
  return bytes;
}

// One row of the header test: `change` edits a well-formed module in place, and `complete` is the
// verdict expected afterwards. As `change` is a plain function pointer, its lambdas can capture
// nothing.
struct Craft {
  const char* name;
  bool complete;
  void (*change)(Module&);
};

// Without this, gtest would print a failing parameter as the raw bytes of the struct.
void PrintTo(const Craft& craft, std::ostream* out) { *out << craft.name; }

// Each refused row spoils one property of a module that otherwise passes, so the refusal can be
// put down to that property.
const Craft crafts[] = {
    {"wellFormed", true, [](Module&) {}},
    {"notElf", false, [](Module& m) { m.header.e_ident[EI_MAG1] = 'X'; }},
    {"otherClass", false, [](Module& m) { m.header.e_ident[EI_CLASS] = ELFCLASS32; }},
    {"executable", false, [](Module& m) { m.header.e_type = ET_EXEC; }},
    {"otherHeaderSize", false, [](Module& m) { m.header.e_phentsize = sizeof(Elf32_Phdr); }},
    {"noProgramHeaders", false, [](Module& m) {
       // The segments go along with the count, so the file is a bare header that agrees with
       // itself.
       m.header.e_phnum = 0;
       m.segments.clear();
     }},
    {"mostProgramHeaders", true, [](Module& m) {
       // Built anew rather than by raising e_phnum, so that the file really holds that many
       // headers and segment 0 covers its new length.
       m = wellFormed(maximumProgramHeaders);
     }},
    {"tooManyProgramHeaders", false, [](Module& m) {
       // One above the limit in a file that is otherwise whole, so only the count can refuse it.
       m = wellFormed(maximumProgramHeaders + 1);
     }},
    {"programHeadersPastTheEnd", false, [](Module& m) { m.header.e_phoff = m.size(); }},
    {"programHeadersOverflow", false, [](Module& m) {
       // The sum wraps: this offset plus the 112 bytes of two headers comes to 103, which lies
       // inside the 176-byte file. A check that added first and compared afterwards would let it
       // through.
       m.header.e_phoff = std::numeric_limits<Elf64_Off>::max() - 8;
     }},
    {"segmentPastTheEnd", false, [](Module& m) { m.segments[1].p_filesz = m.size() + 1; }},
    {"segmentStartsPastTheEnd", false, [](Module& m) { m.segments[1].p_offset = m.size() + 1; }},
    {"segmentOffsetAndSizeOverflow", false, [](Module& m) {
       // Here offset plus size wraps to 7, again inside the file. Segment 1 still has type
       // PT_NULL, so the bounds have to hold for more than loadable segments.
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

// The row's name becomes part of the test's name, so gtest needs it to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Headers, ModuleCheckTest, testing::ValuesIn(crafts),
                         [](const testing::TestParamInfo<Craft>& test) {
                           return std::string(test.param.name);
                         });

TEST(ModuleCheck, CutHeadersAndOtherFilesAreRefused) {
  const std::string whole = bytesOf(wellFormed());
  EXPECT_FALSE(check(""));
  EXPECT_FALSE(check(whole.substr(0, sizeof(Elf64_Ehdr) - 1)));
  // The missing last byte cuts the second program header short and also puts the end of segment 0
  // past the end of the file.
  EXPECT_FALSE(check(whole.substr(0, whole.size() - 1)));
  EXPECT_FALSE(isCompleteSharedObject(-1));
}

}  // namespace

// Found where gtest looks for it, beside the type.
[[maybe_unused]] static void PrintTo(DefinedSymbol found, std::ostream* out) {
  *out << (found == DefinedSymbol::function       ? "function"
           : found == DefinedSymbol::notAFunction ? "notAFunction"
                                                  : "none");
}

namespace {

// What a module defines, looked up in real modules and in copies changed
// as the loader would see them.
DefinedSymbol definedIn(const std::string& bytes, const char* name) {
  const int fd = memfd_create("module", MFD_CLOEXEC);
  if (fd < 0) return DefinedSymbol::none;
  const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  const DefinedSymbol found = written ? definedSymbol(fd, name) : DefinedSymbol::none;
  close(fd);
  return found;
}

// The loader reads no section headers; a file may have none.
std::string withoutSectionHeaders(std::string bytes) {
  // The header is a copy, so it has to be put back. The section headers' bytes stay in the file,
  // but nothing points to them any more.
  Elf64_Ehdr header = at<Elf64_Ehdr>(bytes, 0);
  header.e_shoff = 0;
  header.e_shnum = 0;
  header.e_shstrndx = 0;
  put(bytes, 0, header);
  return bytes;
}

// The dynamic segment moved to an address no loadable segment holds.
std::string withTheDynamicSegmentOutside(std::string bytes) {
  const Elf64_Ehdr header = at<Elf64_Ehdr>(bytes, 0);
  for (int i = 0; i < header.e_phnum; ++i) {
    const std::size_t offset = header.e_phoff + i * sizeof(Elf64_Phdr);
    Elf64_Phdr segment = at<Elf64_Phdr>(bytes, offset);
    if (segment.p_type != PT_DYNAMIC) continue;
    // The constant is widened to 64 bits before the shift, which would overflow an int. p_offset
    // stays right, so the row expecting `none` holds only if the lookup goes by address.
    segment.p_vaddr = Elf64_Addr{1} << 40;
    put(bytes, offset, segment);
  }
  return bytes;
}

// Every chain of the older hash table leads back to itself.
std::string withChainsThatLoop(std::string bytes) {
  // The table is two counts, then the buckets, then the chains, in 4-byte words: with 3 buckets
  // the chains start 8 + 12 = 20 bytes in. A chain ends at index 0, so once entry i leads to i, a
  // search for a name not there ends only if the walk is bounded.
  const Elf64_Shdr table = sectionOfType(bytes, SHT_HASH);
  const auto buckets = at<std::uint32_t>(bytes, table.sh_offset);
  const auto chains = at<std::uint32_t>(bytes, table.sh_offset + 4);
  const std::size_t chainsAt = table.sh_offset + 8 + 4 * std::size_t{buckets};
  for (std::uint32_t i = 0; i < chains; ++i) put<std::uint32_t>(bytes, chainsAt + 4 * i, i);
  return bytes;
}

// The first dynamic entry of kind `tag` changed by `change`.
std::string withDynamicEntry(std::string bytes, Elf64_Sxword tag, const std::function<void(Elf64_Dyn&)>& change) {
  // Needs a module that has the entry. Entries are found by the dynamic segment's file offset, and
  // only the first match is changed, though `change` may alter the tag itself.
  const Elf64_Ehdr header = at<Elf64_Ehdr>(bytes, 0);
  for (int i = 0; i < header.e_phnum; ++i) {
    const Elf64_Phdr segment = at<Elf64_Phdr>(bytes, header.e_phoff + i * sizeof(Elf64_Phdr));
    if (segment.p_type != PT_DYNAMIC) continue;
    for (std::size_t offset = segment.p_offset; offset < segment.p_offset + segment.p_filesz;
         offset += sizeof(Elf64_Dyn)) {
      Elf64_Dyn entry = at<Elf64_Dyn>(bytes, offset);
      if (entry.d_tag != tag) continue;
      change(entry);
      put(bytes, offset, entry);
      return bytes;
    }
  }
  // No such entry: the empty result fails the test's own assertion, so a row cannot pass on a
  // module that was never changed.
  return {};
}

struct Relocations {
  const char* name;
  // A function rather than the bytes, so the module is read when its test runs and not while
  // static objects are being set up.
  std::function<std::string()> bytes;
  bool complete;
};

void PrintTo(const Relocations& relocations, std::ostream* out) { *out << relocations.name; }

const Relocations relocationCases[] = {
    {"asBuilt", [] { return readFile(RECORDING_MODULE); }, true},
    {"zeroed",
     [] {
       // The table keeps its place and size and loses only its entries, so checking bounds alone
       // would not notice.
       std::string bytes = readFile(RECORDING_MODULE);
       const Elf64_Shdr table = sectionOfType(bytes, SHT_RELA);
       std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(table.sh_offset), table.sh_size, '\0');
       return bytes;
     },
     false},
    {"entriesOfAnotherSize",
     [] { return withDynamicEntry(readFile(RECORDING_MODULE), DT_RELAENT, [](Elf64_Dyn& e) { e.d_un.d_val = 16; }); },
     false},
    {"noEntrySize",
     [] { return withDynamicEntry(readFile(RECORDING_MODULE), DT_RELAENT, [](Elf64_Dyn& e) { e.d_tag = DT_DEBUG; }); },
     false},
    {"procedureTableWithoutAddends",
     [] {
       // DT_PLTREL says which kind of entry the procedure table holds. x86-64 uses the kind with
       // addends, DT_RELA.
       return withDynamicEntry(readFile(RECORDING_MODULE), DT_PLTREL, [](Elf64_Dyn& e) { e.d_un.d_val = DT_REL; });
     },
     false},
    {"relativeCountPastTheTable",
     [] {
       // DT_RELACOUNT counts the relative relocations at the head of the table. A count of 8 would
       // become 8000, far more than the table holds.
       return withDynamicEntry(readFile(RECORDING_MODULE), DT_RELACOUNT, [](Elf64_Dyn& e) { e.d_un.d_val *= 1000; });
     },
     false},
};

class RelocationTest : public testing::TestWithParam<Relocations> {};

// The loader ends the process itself on these, so they are judged before.
TEST_P(RelocationTest, TablesTheLoaderWouldStopOnAreIncomplete) {
  const std::string bytes = GetParam().bytes();
  // An empty file is refused as well, so without this the rows expecting false could pass for the
  // wrong reason.
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(check(bytes), GetParam().complete);
}

INSTANTIATE_TEST_SUITE_P(Modules, RelocationTest, testing::ValuesIn(relocationCases),
                         [](const testing::TestParamInfo<Relocations>& test) { return std::string(test.param.name); });

struct Lookup {
  const char* name;
  std::function<std::string()> bytes;
  const char* symbol;
  DefinedSymbol found;
};

void PrintTo(const Lookup& lookup, std::ostream* out) { *out << lookup.name; }

// The rows cover both kinds of hash table, each with a name that is there and one that is not. A
// symbol a module merely needs counts as `none`, while data under the right name is
// `notAFunction`. The headersOnly module passes isCompleteSharedObject but has no dynamic segment
// to search.
const Lookup lookups[] = {
    {"entryPoint", [] { return readFile(RECORDING_MODULE); }, "plenaraLibraryHeader", DefinedSymbol::function},
    {"nameNotThere", [] { return readFile(RECORDING_MODULE); }, "plenaraNoSuchName", DefinedSymbol::none},
    {"arrayOfInts", [] { return readFile(DATA_ENTRY_MODULE); }, "plenaraLibraryHeader",
     DefinedSymbol::notAFunction},
    {"noEntryPoint", [] { return readFile(NO_ENTRY_MODULE); }, "plenaraLibraryHeader", DefinedSymbol::none},
    {"anotherFunction", [] { return readFile(NO_ENTRY_MODULE); }, "somethingElse", DefinedSymbol::function},
    {"neededNotDefined", [] { return readFile(UNDEFINED_SYMBOL_MODULE); }, "plenaraFunctionNobodyDefines",
     DefinedSymbol::none},
    {"noSectionHeaders", [] { return withoutSectionHeaders(readFile(RECORDING_MODULE)); }, "plenaraLibraryHeader",
     DefinedSymbol::function},
    {"olderHashTable", [] { return readFile(SYSV_HASH_MODULE); }, "plenaraLibraryHeader",
     DefinedSymbol::function},
    {"olderHashTableNameNotThere", [] { return readFile(SYSV_HASH_MODULE); }, "plenaraNoSuchName",
     DefinedSymbol::none},
    {"olderHashTableNoSectionHeaders", [] { return withoutSectionHeaders(readFile(SYSV_HASH_MODULE)); },
     "plenaraLibraryHeader", DefinedSymbol::function},
    {"olderHashTableChainsLoop", [] { return withChainsThatLoop(readFile(SYSV_HASH_MODULE)); },
     "plenaraNoSuchName", DefinedSymbol::none},
    {"dynamicSegmentOutside", [] { return withTheDynamicSegmentOutside(readFile(RECORDING_MODULE)); },
     "plenaraLibraryHeader", DefinedSymbol::none},
    {"headersOnly", [] { return bytesOf(wellFormed()); }, "plenaraLibraryHeader", DefinedSymbol::none},
    {"text", [] { return std::string("plenaraLibraryHeader\n"); }, "plenaraLibraryHeader", DefinedSymbol::none},
};

class DefinedSymbolTest : public testing::TestWithParam<Lookup> {};

TEST_P(DefinedSymbolTest, IsFoundThroughTheDynamicSegment) {
  const Lookup& lookup = GetParam();
  const std::string bytes = lookup.bytes();
  // definedIn gives `none` for an empty file, which would satisfy every row that expects `none`.
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(definedIn(bytes, lookup.symbol), lookup.found);
}

INSTANTIATE_TEST_SUITE_P(Modules, DefinedSymbolTest, testing::ValuesIn(lookups),
                         [](const testing::TestParamInfo<Lookup>& test) { return std::string(test.param.name); });

}  // namespace
