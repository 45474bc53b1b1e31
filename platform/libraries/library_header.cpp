/*
 * Turns the first failed check of a header into a short reason.
 */
#include "platform/libraries/library_header.h"

#include <cstring>

// Order matters: null and magic are tested before other fields are read; equal versions pass.
std::string headerProblem(const LibraryHeader* header, const char* name, int version) {
  if (header == nullptr || header->magic != libraryMagic) return "not a library";
  if (header->name == nullptr || std::strcmp(header->name, name) != 0) return "another library";
  if (header->interface == nullptr) return "a library without operations";
  if (header->version < version) return "too old: version " + std::to_string(header->version);
  return {};
}
