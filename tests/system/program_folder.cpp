#include "tests/system/program_folder.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;


ProgramFolder ProgramFolder::with(const std::string& name, const std::string& module) {
  ProgramFolder folder;
  folder.root = makeTemporaryFolder(name);
  folder.binary = folder.root + "/plenara";
  fs::copy_file(PLENARA_BINARY, folder.binary);
  if (!module.empty()) folder.putLibrary(module);
  return folder;
}

void ProgramFolder::putLibrary(const std::string& module) const {
  fs::create_directories(root + "/libs");
  fs::copy_file(module, root + "/libs/tinygl.library", fs::copy_options::overwrite_existing);
}

void ProgramFolder::writeLibraryFile(const std::string& bytes) const {
  fs::create_directories(root + "/libs");
  std::ofstream(root + "/libs/tinygl.library", std::ios::binary | std::ios::trunc) << bytes;
}

ProcessResult runRecorded(const ProgramFolder& folder, const std::string& script,
                          const std::string& log) {
  ProcessOptions options;
  options.environment = {"TINYGL_RECORDING_SCRIPT=" + script, "TINYGL_RECORDING_LOG=" + log};
  return runProcess({folder.binary}, options);
}
