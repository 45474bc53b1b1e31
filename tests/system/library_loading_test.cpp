// The library is looked for only in the executable's own folders.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/system/program_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(LibraryLoading, NeverFromTheWorkingFolderOrTheEnvironment) {
  const ProgramFolder folder = ProgramFolder::with("elsewhere", "");
  const std::string decoy = makeTemporaryFolder("decoy");
  fs::create_directories(decoy + "/libs");
  for (const std::string& place : {decoy + "/tinygl.library", decoy + "/libs/tinygl.library"})
    fs::copy_file(RECORDING_MODULE, place);

  ProcessOptions options;
  options.workingDirectory = decoy;
  options.environment = {"LD_LIBRARY_PATH=" + decoy, "PLENARA_LIBRARY=" + decoy + "/tinygl.library",
                         "TINYGL_LIBRARY=" + decoy + "/tinygl.library", "LIBS=" + decoy + "/libs"};
  const ProcessResult result = runProcess({folder.binary}, options);
  EXPECT_EQ(result.status, 20);
  EXPECT_EQ(result.out, "");

  // Started through a relative path from the decoy folder, still not.
  options.environment = {};
  const ProcessResult relative =
      runProcess({fs::relative(folder.binary, decoy).string()}, options);
  EXPECT_EQ(relative.status, 20);
}

// An installed layout: <prefix>/bin/plenara and `module` in the installed
// library folder <prefix>/lib/plenara/.
std::string installedPrefix(const std::string& name, const std::string& module) {
  const std::string prefix = makeTemporaryFolder(name);
  fs::create_directories(prefix + "/bin");
  fs::create_directories(prefix + "/lib/plenara");
  fs::copy_file(PLENARA_BINARY, prefix + "/bin/plenara");
  fs::copy_file(module, prefix + "/lib/plenara/tinygl.library");
  return prefix;
}

TEST(LibraryLoading, FindsTheInstalledLibraryFolder) {
  const std::string prefix = installedPrefix("prefix", RECORDING_MODULE);

  ProcessOptions options;
  options.environment = {"TINYGL_RECORDING_SCRIPT=cycles=2 geometry=off"};
  const ProcessResult result = runProcess({prefix + "/bin/plenara"}, options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, usageText);
}

TEST(LibraryLoading, LibsBesideTheProgramComeBeforeTheInstalledFolder) {
  const std::string prefix = installedPrefix("both", OLD_MODULE);
  fs::create_directories(prefix + "/bin/libs");
  fs::copy_file(RECORDING_MODULE, prefix + "/bin/libs/tinygl.library");

  ProcessOptions options;
  options.environment = {"TINYGL_RECORDING_SCRIPT=cycles=1 geometry=off"};
  EXPECT_EQ(runProcess({prefix + "/bin/plenara"}, options).status, 0);
}

}  // namespace
