/*
 * Sets up a temporary folder holding the program and a library, runs the program there with a
 * recording script and log passed through the environment, and builds what tests need for failing
 * loads: a module cut short, and the error line expected when no library is usable.
 */
#include "tests/system/program_folder.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/tinygl/tinygl.h"

namespace fs = std::filesystem;

ProgramFolder ProgramFolder::with(const std::string& name, const std::string& module) {
  ProgramFolder folder;
  folder.root = makeTemporaryFolder(name);
  folder.binary = layOutProgram(folder.root, PLENARA_BINARY, module);
  return folder;
}

void ProgramFolder::putLibrary(const std::string& module) const { ::putLibrary(root, module); }

void ProgramFolder::writeLibraryFile(const std::string& bytes) const {
  // The stream creates a missing file but not a missing folder, so the folder has to exist first.
  fs::create_directories(fs::path(libraryPath()).parent_path());
  std::ofstream(libraryPath(), std::ios::binary | std::ios::trunc) << bytes;
}

ProcessResult runRecorded(const ProgramFolder& folder, const std::string& script,
                          const std::string& log) {
  ProcessOptions options;
  options.environment = {"TINYGL_RECORDING_SCRIPT=" + script, "TINYGL_RECORDING_LOG=" + log};
  return runProcess({folder.binary}, options);
}

// Keeps the file up to the middle of the loadable segment that ends last in it. With segments at
// bytes 0 to 4096 and 8192 to 10240, the cut falls at 8192 + 2048 / 2 = 9216. The ELF header is
// kept whole even if no segment is loadable; a module too short for its header or program headers
// gives an empty string.
std::string cutInsideLastLoadableSegment(const std::string& module) {
  Elf64_Ehdr header;
  if (module.size() < sizeof header) return {};
  std::memcpy(&header, module.data(), sizeof header);
  std::uint64_t lastEnd = 0;
  std::uint64_t lastStart = 0;
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment;
    const std::size_t at = header.e_phoff + static_cast<std::size_t>(i) * sizeof segment;
    if (at + sizeof segment > module.size()) return {};
    std::memcpy(&segment, module.data() + at, sizeof segment);
    if (segment.p_type == PT_LOAD && segment.p_offset + segment.p_filesz > lastEnd) {
      lastStart = segment.p_offset;
      lastEnd = segment.p_offset + segment.p_filesz;
    }
  }
  const std::uint64_t cut = lastStart + (lastEnd - lastStart) / 2;
  return module.substr(0, static_cast<std::size_t>(std::max<std::uint64_t>(cut, sizeof header)));
}

// Takes folders joined by " or ", so no path may contain that text itself. Without a reason, "a or
// b" becomes "in a: nothing there; in b: nothing there"; with one, only the first folder is named,
// as the search ended there.
std::string noUsableLibraryLine(const std::string& folders, const std::string& why) {
  std::string places;
  if (why.empty()) {
    for (std::size_t at = 0, end = 0; end != std::string::npos; at = end + 4) {
      // On the last folder end is npos, and substr clips the oversized length to the rest of the
      // string.
      end = folders.find(" or ", at);
      places += (places.empty() ? "in " : "; in ") + folders.substr(at, end - at) + ": nothing there";
    }
  } else {
    places = "in " + folders.substr(0, folders.find(" or ")) + ": " + why;
  }
  return "plenara: no usable tinygl.library (version " + std::to_string(tinyglInterfaceVersion) +
         " or later) " + places + "\n";
}
