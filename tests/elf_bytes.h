// A module's bytes read and changed as the dynamic loader sees them, for
// the tests that give the program damaged copies of good modules.
#pragma once

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <string>

template <typename Value>
Value at(const std::string& bytes, std::size_t offset) {
  Value value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

template <typename Value>
void put(std::string& bytes, std::size_t offset, const Value& value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The first section of `type` with anything in it, or one of all zeros.
inline Elf64_Shdr sectionOfType(const std::string& bytes, std::uint32_t type) {
  const auto header = at<Elf64_Ehdr>(bytes, 0);
  for (int i = 0; i < header.e_shnum; ++i) {
    const auto section = at<Elf64_Shdr>(bytes, header.e_shoff + i * sizeof(Elf64_Shdr));
    if (section.sh_type == type && section.sh_size > 0) return section;
  }
  return {};
}
