// The Wayland wire format, as much of it as the harness's relay and fake
// compositor need: each message is the object's id, then its size in bytes
// (header included, upper 16 bits) and opcode (lower 16 bits), then its
// arguments in 32-bit words of the host's byte order; a string is its
// length with the closing NUL, then its bytes padded to a whole word.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

constexpr std::size_t waylandHeaderSize = 8;

inline std::uint32_t waylandWord(const std::string& bytes, std::size_t at) {
  std::uint32_t word = 0;
  std::memcpy(&word, bytes.data() + at, sizeof word);
  return word;
}

// The size of the first whole message in `bytes`, or 0 while it has not all
// come. A size below the header's is no message of the protocol: the
// header alone is taken, so that the bytes after it are still read.
inline std::size_t firstWaylandMessageSize(const std::string& bytes) {
  if (bytes.size() < waylandHeaderSize) return 0;
  const std::size_t size = std::max<std::size_t>(waylandWord(bytes, 4) >> 16, waylandHeaderSize);
  return bytes.size() >= size ? size : 0;
}

inline std::uint32_t waylandObject(const std::string& message) { return waylandWord(message, 0); }
inline std::uint32_t waylandOpcode(const std::string& message) { return waylandWord(message, 4) & 0xFFFF; }

inline void appendWaylandWord(std::string& bytes, std::uint32_t word) {
  bytes.append(reinterpret_cast<const char*>(&word), sizeof word);
}

inline void appendWaylandString(std::string& bytes, const std::string& text) {
  appendWaylandWord(bytes, static_cast<std::uint32_t>(text.size() + 1));
  bytes += text;
  bytes.append(4 - text.size() % 4, '\0');
}

// A whole message: the header for `arguments`, then them.
inline std::string waylandMessage(std::uint32_t object, std::uint32_t opcode, const std::string& arguments) {
  std::string message;
  appendWaylandWord(message, object);
  appendWaylandWord(message, static_cast<std::uint32_t>((waylandHeaderSize + arguments.size()) << 16 | opcode));
  return message + arguments;
}
