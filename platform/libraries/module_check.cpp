#include "platform/libraries/module_check.h"

#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

bool readAt(int fd, void* into, std::size_t size, std::uint64_t offset) {
  return pread(fd, into, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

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

// The program headers of a complete shared object; empty for any other file.
std::vector<ElfW(Phdr)> completeSegments(int fd) {
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return {};
  const auto fileSize = static_cast<std::uint64_t>(status.st_size);

  ElfW(Ehdr) header;
  if (!readAt(fd, &header, sizeof header, 0) || !isSharedObjectOfThisMachine(header)) return {};
  const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
  if (!fits(header.e_phoff, tableSize, fileSize)) return {};

  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  if (!readAt(fd, segments.data(), tableSize, header.e_phoff)) return {};
  for (const ElfW(Phdr) & segment : segments)
    if (!fits(segment.p_offset, segment.p_filesz, fileSize)) return {};
  return segments;
}

}  // namespace

namespace {

// The file as the loader would map it: an address of the module, read from
// the part of a loadable segment that comes from the file.
struct MappedFile {
  int fd;
  std::vector<ElfW(Phdr)> segments;

  bool read(void* into, std::uint64_t size, std::uint64_t address) const {
    for (const ElfW(Phdr) & segment : segments)
      if (segment.p_type == PT_LOAD && address >= segment.p_vaddr &&
          fits(address - segment.p_vaddr, size, segment.p_filesz))
        return readAt(fd, into, size, segment.p_offset + (address - segment.p_vaddr));
    return false;
  }
  template <typename Value>
  bool read(Value& into, std::uint64_t address) const {
    return read(&into, sizeof into, address);
  }
};

// What the dynamic segment names, at the module's addresses. As the loader
// does, the last entry of a kind counts.
struct DynamicTables {
  std::uint64_t symbols = 0, strings = 0, stringsSize = 0, symbolSize = 0, gnuHash = 0, sysvHash = 0;
  std::uint64_t relocations = 0, relocationsSize = 0, relativeCount = 0;
  bool hasRelocationSize = false, hasPltKind = false, hasRelr = false, hasRelrSize = false;
  std::uint64_t relocationSize = 0, pltKind = 0, relrSize = 0;
};

// False when there is no dynamic segment in the file's segments.
bool readDynamicTables(const MappedFile& file, DynamicTables& tables) {
  for (const ElfW(Phdr) & segment : file.segments) {
    if (segment.p_type != PT_DYNAMIC) continue;
    std::vector<ElfW(Dyn)> entries(segment.p_filesz / sizeof(ElfW(Dyn)));
    if (!file.read(entries.data(), entries.size() * sizeof(ElfW(Dyn)), segment.p_vaddr)) return false;
    for (const ElfW(Dyn) & entry : entries) {
      if (entry.d_tag == DT_NULL) break;
      const std::uint64_t value = entry.d_un.d_val;
      switch (entry.d_tag) {
        case DT_SYMTAB: tables.symbols = value; break;
        case DT_STRTAB: tables.strings = value; break;
        case DT_STRSZ: tables.stringsSize = value; break;
        case DT_SYMENT: tables.symbolSize = value; break;
        case DT_GNU_HASH: tables.gnuHash = value; break;
        case DT_HASH: tables.sysvHash = value; break;
        case DT_RELA: tables.relocations = value; break;
        case DT_RELASZ: tables.relocationsSize = value; break;
        case DT_RELACOUNT: tables.relativeCount = value; break;
        case DT_RELAENT: tables.hasRelocationSize = true, tables.relocationSize = value; break;
        case DT_PLTREL: tables.hasPltKind = true, tables.pltKind = value; break;
        case DT_RELR: tables.hasRelr = true; break;
        case DT_RELRENT: tables.hasRelrSize = true, tables.relrSize = value; break;
        default: break;
      }
    }
    return true;
  }
  return false;
}

#if defined(__x86_64__) || defined(__aarch64__)
#if defined(__x86_64__)
constexpr std::uint64_t relativeRelocation = R_X86_64_RELATIVE;
#else
constexpr std::uint64_t relativeRelocation = R_AARCH64_RELATIVE;
#endif

// Where the dynamic segment is not as the loader requires, it ends the
// process itself, in its own words, instead of refusing the file: an entry
// size it does not know, or one of the leading relative relocations of
// another kind (as a zeroed block leaves them). These machines use
// relocations with addends only.
bool relocationsAsTheLoaderRequires(const MappedFile& file, const DynamicTables& tables) {
  if ((tables.hasPltKind && tables.pltKind != DT_RELA) ||
      (tables.relocations != 0 && (!tables.hasRelocationSize || tables.relocationSize != sizeof(ElfW(Rela)))) ||
      (tables.hasRelr && (!tables.hasRelrSize || tables.relrSize != sizeof(ElfW(Addr)))))
    return false;
  const std::uint64_t relative = std::min(tables.relativeCount, tables.relocationsSize / sizeof(ElfW(Rela)));
  ElfW(Rela) chunk[256];
  for (std::uint64_t done = 0; tables.relocations != 0 && done < relative;) {
    const std::uint64_t count = std::min<std::uint64_t>(relative - done, std::size(chunk));
    if (!file.read(chunk, count * sizeof(ElfW(Rela)), tables.relocations + done * sizeof(ElfW(Rela)))) return false;
    for (std::uint64_t i = 0; i < count; ++i)
      if ((chunk[i].r_info & 0xFFFFFFFF) != relativeRelocation) return false;
    done += count;
  }
  return true;
}
#else
// What the loader requires elsewhere is not known here: nothing is judged.
bool relocationsAsTheLoaderRequires(const MappedFile&, const DynamicTables&) { return true; }
#endif

// Symbol `index`, when it is a definition of `name`.
bool definesName(const MappedFile& file, const DynamicTables& tables, std::uint64_t index, const char* name,
                 ElfW(Sym) & symbol) {
  if (!file.read(symbol, tables.symbols + index * sizeof(ElfW(Sym)))) return false;
  const std::size_t length = std::strlen(name) + 1;
  if (symbol.st_shndx == SHN_UNDEF || (symbol.st_info >> 4) == STB_LOCAL ||
      !fits(symbol.st_name, length, tables.stringsSize))
    return false;
  std::vector<char> text(length);
  return file.read(text.data(), length, tables.strings + symbol.st_name) &&
         std::memcmp(text.data(), name, length) == 0;
}

std::uint32_t gnuHashOf(const char* name) {
  std::uint32_t hash = 5381;
  for (const char* c = name; *c != '\0'; ++c) hash = hash * 33 + static_cast<unsigned char>(*c);
  return hash;
}

std::uint32_t sysvHashOf(const char* name) {
  std::uint32_t hash = 0;
  for (const char* c = name; *c != '\0'; ++c) {
    hash = (hash << 4) + static_cast<unsigned char>(*c);
    hash ^= (hash >> 24) & 0xF0;
    hash &= 0x0FFFFFFF;
  }
  return hash;
}

// The GNU table: a Bloom filter that rules names out, then buckets of
// symbols whose chains of hashes end where the lowest bit is set.
bool findByGnuHash(const MappedFile& file, const DynamicTables& tables, const char* name, ElfW(Sym) & symbol) {
  std::uint32_t head[4];  // buckets, first hashed symbol, filter words, filter shift
  if (!file.read(head, tables.gnuHash) || head[0] == 0 || head[2] == 0 || (head[2] & (head[2] - 1)) != 0)
    return false;
  const std::uint32_t hash = gnuHashOf(name);
  constexpr std::uint32_t wordBits = 8 * sizeof(ElfW(Addr));
  const std::uint64_t filter = tables.gnuHash + sizeof head;
  ElfW(Addr) word;
  if (!file.read(word, filter + sizeof word * ((hash / wordBits) & (head[2] - 1)))) return false;
  const ElfW(Addr) bits = (ElfW(Addr){1} << (hash % wordBits)) | (ElfW(Addr){1} << ((hash >> head[3]) % wordBits));
  if ((word & bits) != bits) return false;

  const std::uint64_t buckets = filter + std::uint64_t{head[2]} * sizeof word;
  const std::uint64_t chains = buckets + std::uint64_t{head[0]} * 4;
  std::uint32_t index;
  if (!file.read(index, buckets + 4 * (hash % head[0])) || index < head[1]) return false;
  for (std::uint32_t chained;; ++index) {
    if (!file.read(chained, chains + 4 * std::uint64_t{index - head[1]})) return false;
    if ((chained | 1) == (hash | 1) && definesName(file, tables, index, name, symbol)) return true;
    if ((chained & 1) != 0) return false;
  }
}

// The older table: buckets of symbol indexes, each chained to the next.
bool findBySysvHash(const MappedFile& file, const DynamicTables& tables, const char* name, ElfW(Sym) & symbol) {
  std::uint32_t head[2];  // buckets, chain entries (one a symbol)
  if (!file.read(head, tables.sysvHash) || head[0] == 0) return false;
  const std::uint64_t buckets = tables.sysvHash + sizeof head;
  const std::uint64_t chains = buckets + std::uint64_t{head[0]} * 4;
  std::uint32_t index;
  if (!file.read(index, buckets + 4 * (sysvHashOf(name) % head[0]))) return false;
  // A chain that loops is cut after as many steps as there are symbols.
  for (std::uint32_t step = 0; index != STN_UNDEF && index < head[1] && step < head[1]; ++step) {
    if (definesName(file, tables, index, name, symbol)) return true;
    if (!file.read(index, chains + 4 * std::uint64_t{index})) return false;
  }
  return false;
}

}  // namespace

bool isCompleteSharedObject(int fd) {
  const MappedFile file = {fd, completeSegments(fd)};
  DynamicTables tables;
  return !file.segments.empty() && (!readDynamicTables(file, tables) || relocationsAsTheLoaderRequires(file, tables));
}

DefinedSymbol definedSymbol(int fd, const char* name) {
  const MappedFile file = {fd, completeSegments(fd)};
  DynamicTables tables;
  if (!readDynamicTables(file, tables) || tables.symbols == 0 || tables.strings == 0 ||
      tables.symbolSize != sizeof(ElfW(Sym)))
    return DefinedSymbol::none;
  // The loader takes the GNU table where there is one.
  ElfW(Sym) symbol;
  const bool found = tables.gnuHash != 0 ? findByGnuHash(file, tables, name, symbol)
                                         : tables.sysvHash != 0 && findBySysvHash(file, tables, name, symbol);
  if (!found) return DefinedSymbol::none;
  return (symbol.st_info & 0xF) == STT_FUNC ? DefinedSymbol::function : DefinedSymbol::notAFunction;
}
