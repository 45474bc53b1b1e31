// Pictures are written whole or not at all: a write that fails (here, past
// the process's file size limit, as a full disk fails it) leaves the file
// that was there as it was, leaves no part of the new one behind, and says
// why in the system's words.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/files.h"

namespace {

TEST(WholeFile, AFailedWriteLeavesWhatWasThereAndSaysWhy) {
  const std::string folder = makeTemporaryFolder("wholefile");
  const std::string path = folder + "/2-cube.webp";
  ASSERT_EQ(writeWholeFile(path, "old", 3), "");
  EXPECT_EQ(readFile(path), "old");
  struct stat status;
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);

  const std::vector<char> picture(1 << 20, 'x');
  rlimit before;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  rlimit tight = before;
  tight.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  const std::string why = writeWholeFile(path, picture.data(), picture.size());
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, previous);

  EXPECT_EQ(why, "File too large");
  EXPECT_EQ(readFile(path), "old") << "the file that was there was changed";
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) entries += entry.exists();
  EXPECT_EQ(entries, 1) << "a part of the new file was left behind";
}

}  // namespace
