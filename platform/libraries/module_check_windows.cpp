#include "platform/libraries/module_check_windows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/windows_api.h"

// The linker's name for the image this code is linked into.
extern "C" const IMAGE_DOS_HEADER __ImageBase;

namespace {

bool fits(std::uint64_t offset, std::uint64_t size, std::uint64_t total) {
  return offset <= total && size <= total - offset;
}

// The file as the loader would map it: an address of the image (a relative
// virtual address) read from the part of a section that comes from the file.
struct MappedFile {
  const unsigned char* bytes;
  std::size_t size;
  std::vector<IMAGE_SECTION_HEADER> sections;

  const IMAGE_SECTION_HEADER* sectionOf(std::uint32_t rva) const {
    for (const IMAGE_SECTION_HEADER& section : sections)
      if (rva >= section.VirtualAddress && rva - section.VirtualAddress < section.SizeOfRawData) return &section;
    return nullptr;
  }
  bool read(void* into, std::size_t length, std::uint32_t rva) const {
    const IMAGE_SECTION_HEADER* section = sectionOf(rva);
    if (section == nullptr || !fits(rva - section->VirtualAddress, length, section->SizeOfRawData)) return false;
    std::memcpy(into, bytes + section->PointerToRawData + (rva - section->VirtualAddress), length);
    return true;
  }
  template <typename Value>
  bool read(Value& into, std::uint32_t rva) const {
    return read(&into, sizeof into, rva);
  }
  // Whether the string at `rva` is `name`, its terminating zero included.
  bool holdsName(std::uint32_t rva, const char* name) const {
    std::vector<char> text(std::strlen(name) + 1);
    return read(text.data(), text.size(), rva) && std::memcmp(text.data(), name, text.size()) == 0;
  }
};

const IMAGE_NT_HEADERS64& headersOf(const IMAGE_DOS_HEADER& image) {
  return *reinterpret_cast<const IMAGE_NT_HEADERS64*>(reinterpret_cast<const unsigned char*>(&image) +
                                                      image.e_lfanew);
}

bool isDllOfThisMachine(const IMAGE_NT_HEADERS64& headers) {
  const IMAGE_FILE_HEADER& file = headers.FileHeader;
  return headers.Signature == IMAGE_NT_SIGNATURE && file.Machine == thisMachine() &&
         (file.Characteristics & IMAGE_FILE_DLL) != 0 && (file.Characteristics & IMAGE_FILE_EXECUTABLE_IMAGE) != 0 &&
         file.SizeOfOptionalHeader >= sizeof(IMAGE_OPTIONAL_HEADER64) &&
         headers.OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC && file.NumberOfSections > 0 &&
         file.NumberOfSections <= maximumModuleSections;
}

// The sections of a complete DLL of this machine; empty for any other file.
bool readComplete(MappedFile& file, IMAGE_NT_HEADERS64& headers) {
  IMAGE_DOS_HEADER dos;
  if (file.size < sizeof dos) return false;
  std::memcpy(&dos, file.bytes, sizeof dos);
  if (dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0 ||
      !fits(static_cast<std::uint64_t>(dos.e_lfanew), sizeof headers, file.size))
    return false;
  std::memcpy(&headers, file.bytes + dos.e_lfanew, sizeof headers);
  if (!isDllOfThisMachine(headers) || headers.OptionalHeader.SizeOfHeaders > file.size) return false;

  const std::uint64_t table = static_cast<std::uint64_t>(dos.e_lfanew) + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) +
                              headers.FileHeader.SizeOfOptionalHeader;
  const std::size_t count = headers.FileHeader.NumberOfSections;
  if (!fits(table, count * sizeof(IMAGE_SECTION_HEADER), file.size)) return false;
  file.sections.resize(count);
  std::memcpy(file.sections.data(), file.bytes + table, count * sizeof(IMAGE_SECTION_HEADER));
  for (const IMAGE_SECTION_HEADER& section : file.sections)
    if (!fits(section.PointerToRawData, section.SizeOfRawData, file.size)) return false;
  return true;
}

}  // namespace

std::uint16_t thisMachine() { return headersOf(__ImageBase).FileHeader.Machine; }

ModuleVerdict judgeModule(const unsigned char* bytes, std::size_t size, const char* name) {
  MappedFile file = {bytes, size, {}};
  IMAGE_NT_HEADERS64 headers;
  if (!readComplete(file, headers)) return ModuleVerdict::notADll;

  const IMAGE_OPTIONAL_HEADER64& optional = headers.OptionalHeader;
  if (optional.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_EXPORT) return ModuleVerdict::noEntryPoint;
  const IMAGE_DATA_DIRECTORY& exports = optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  IMAGE_EXPORT_DIRECTORY table;
  if (exports.VirtualAddress == 0 || !file.read(table, exports.VirtualAddress)) return ModuleVerdict::noEntryPoint;

  const std::uint32_t names = std::min<std::uint32_t>(table.NumberOfNames, maximumExportNames);
  for (std::uint32_t i = 0; i < names; ++i) {
    std::uint32_t nameAddress = 0;
    if (!file.read(nameAddress, table.AddressOfNames + 4 * i)) return ModuleVerdict::noEntryPoint;
    if (!file.holdsName(nameAddress, name)) continue;
    std::uint16_t ordinal = 0;
    std::uint32_t address = 0;
    if (!file.read(ordinal, table.AddressOfNameOrdinals + 2 * i) || ordinal >= table.NumberOfFunctions ||
        !file.read(address, table.AddressOfFunctions + 4 * std::uint32_t{ordinal}))
      return ModuleVerdict::noEntryPoint;
    // An address within the export table itself names another DLL's export.
    if (address >= exports.VirtualAddress && address - exports.VirtualAddress < exports.Size)
      return ModuleVerdict::notAFunction;
    const IMAGE_SECTION_HEADER* section = file.sectionOf(address);
    if (section == nullptr || (section->Characteristics & IMAGE_SCN_MEM_EXECUTE) == 0)
      return ModuleVerdict::notAFunction;
    return ModuleVerdict::library;
  }
  return ModuleVerdict::noEntryPoint;
}
