/*
 * Copies a program and its GL library into the layout the program expects. The filesystem calls
 * take no error code, so a failed copy throws.
 */
#include "harness/program_layout.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string libraryPathIn(const std::string& folder) {
  return folder + "/" + libraryFolderName + "/tinygl.library";
}

void putLibrary(const std::string& folder, const std::string& module) {
  // An existing folder is accepted, so a library can be put in the same place again.
  fs::create_directories(folder + "/" + libraryFolderName);
  fs::copy_file(module, libraryPathIn(folder), fs::copy_options::overwrite_existing);
}

std::string layOutProgram(const std::string& folder, const std::string& program,
                          const std::string& module) {
  const std::string binary = folder + "/" + fs::path(program).filename().string();
  fs::copy_file(program, binary, fs::copy_options::overwrite_existing);
  if (!module.empty()) putLibrary(folder, module);
  return binary;
}
