// The library is looked for only in the executable's own folders, and taken
// only from where nobody but root and the user running the program could
// have put it; whatever is in the way ends the search with one line.
#include <gtest/gtest.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "harness/child_process.h"
#include "platform/tinygl/tinygl.h"
#include "tests/system/program_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t anotherUser = 65534;  // nobody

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
  EXPECT_EQ(result.err, noUsableLibraryLine(folder.root + "/libs"));

  // Started through a relative path from the decoy folder, still not.
  options.environment = {};
  const ProcessResult relative =
      runProcess({fs::relative(folder.binary, decoy).string()}, options);
  EXPECT_EQ(relative.status, 20);
}

// Started through the dynamic loader, /proc/self/exe names the loader: the
// program still looks beside itself, where its code came from.
TEST(LibraryLoading, ThroughTheLoaderItLooksBesideItselfNotBesideTheLoader) {
  const char* loader = "/lib64/ld-linux-x86-64.so.2";
  if (!fs::exists(loader)) GTEST_SKIP() << "no loader at " << loader;
  const ProgramFolder folder = ProgramFolder::with("loader", RECORDING_MODULE);
  ProcessOptions options;
  options.environment = {"TINYGL_RECORDING_SCRIPT=frames=1"};
  const ProcessResult result = runProcess({loader, folder.binary}, options);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

// Run from a memfd there is no folder to look in, whatever the memfd's
// name says ("bin/plenara" would have meant /lib/plenara): status 20.
TEST(LibraryLoading, FromAMemfdTheProgramsFolderIsUnknown) {
  const int memory = memfd_create("bin/plenara", 0);
  ASSERT_GE(memory, 0);
  const std::string bytes = readFile(PLENARA_BINARY);
  ASSERT_EQ(write(memory, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  const std::string err = makeTemporaryFolder("memfd") + "/err";
  ChildSetup setup;
  setup.command = {"/proc/self/fd/3"};
  setup.environment = childEnvironment({});
  setup.descriptors = {{STDIN_FILENO, "/dev/null"},
                       {STDOUT_FILENO, "/dev/null", O_WRONLY},
                       {STDERR_FILENO, err, O_WRONLY | O_CREAT | O_TRUNC},
                       {3, "", 0, memory}};
  const pid_t child = startChild(setup);
  close(memory);
  ASSERT_GT(child, 0);
  EXPECT_EQ(waitForChild(child), 20);
  EXPECT_EQ(readFile(err), "plenara: no usable tinygl.library (version " + std::to_string(tinyglInterfaceVersion) +
                               " or later): the program's folder is unknown\n");
}

// A name that is not a plain file name could reach out of the library
// folders; it is refused before anything is opened, which the module's
// constructor would show by writing its log.
TEST(LibraryLoading, NamesThatAreNotPlainFileNamesAreRefusedUnopened) {
  const std::string root = makeTemporaryFolder("names");
  fs::copy_file(OPEN_LIBRARY_PROBE, root + "/probe");
  fs::create_directories(root + "/libs/a");
  for (const char* place : {"/x", "/libs/a/b", "/libs/tinygl.library"})
    fs::copy_file(RECORDING_MODULE, root + place);
  const std::string log = root + "/module.log";

  ProcessOptions options;
  options.environment = {"TINYGL_RECORDING_LOG=" + log};
  const ProcessResult refused = runProcess({root + "/probe", "../x", "a/b", "", ".", ".."}, options);
  EXPECT_EQ(refused.out,
            "../x: refused: not a plain file name\na/b: refused: not a plain file name\n"
            ": refused: not a plain file name\n.: refused: not a plain file name\n"
            "..: refused: not a plain file name\n");
  EXPECT_FALSE(fs::exists(log)) << "a module was loaded";

  // The same module under its own name is loaded, and says so.
  const ProcessResult opened = runProcess({root + "/probe", "tinygl.library"}, options);
  EXPECT_EQ(opened.out, "tinygl.library: opened\n");
  EXPECT_EQ(readLines(log), (std::vector<std::string>{"loaded", "unloaded"}));
}

// A tree of its own: <root>/<folder>/plenara, its libs/ beside it, and
// <root>/lib/plenara/ for the installed copy.
struct LibraryTree {
  std::string root;
  std::string programFolder;
  std::string binary;
  std::string libs() const { return programFolder + "/libs"; }
  std::string installed() const { return root + "/lib/plenara"; }
  std::string folders() const { return libs() + " or " + installed(); }
};

LibraryTree makeTree(const std::string& name, const std::string& folder = "bin") {
  LibraryTree tree;
  tree.root = makeTemporaryFolder(name);
  tree.programFolder = folder.empty() ? tree.root : tree.root + "/" + folder;
  tree.binary = tree.programFolder + "/plenara";
  fs::create_directories(tree.programFolder);
  fs::copy_file(PLENARA_BINARY, tree.binary);
  return tree;
}

void putModule(const std::string& folder, const std::string& module = RECORDING_MODULE) {
  fs::create_directories(folder);
  fs::copy_file(module, folder + "/tinygl.library", fs::copy_options::overwrite_existing);
}

ProcessResult runTree(const LibraryTree& tree) {
  ProcessOptions options;
  options.environment = {"TINYGL_RECORDING_SCRIPT=frames=0"};
  return runProcess({tree.binary}, options);
}

// Gives `path` to another user, or says why the test cannot.
bool giveAway(const std::string& path) { return lchown(path.c_str(), anotherUser, anotherUser) == 0; }

void mode(const std::string& path, mode_t bits) { ASSERT_EQ(chmod(path.c_str(), bits), 0) << path; }

struct TrustCase {
  const char* name;
  bool needsAnotherUser;
  std::function<void(const LibraryTree&)> arrange;
  std::function<std::string(const LibraryTree&)> refused;  // the path named, or null: it loads
  const char* why;
};

void PrintTo(const TrustCase& c, std::ostream* out) { *out << c.name; }

std::string fileIn(const LibraryTree& tree) { return tree.libs() + "/tinygl.library"; }

const TrustCase trustCases[] = {
    {"ours", false, [](const LibraryTree&) {}, nullptr, ""},
    {"fileOfAnotherUser", true, [](const LibraryTree& t) { giveAway(fileIn(t)); }, fileIn,
     "not owned by you or root"},
    {"fileWritableByGroup", false, [](const LibraryTree& t) { mode(fileIn(t), 0664); }, fileIn,
     "writable by its group"},
    {"fileWritableByOthers", false, [](const LibraryTree& t) { mode(fileIn(t), 0646); }, fileIn,
     "writable by others"},
    // Sticky counts for folders only: on a file it keeps nobody from writing.
    {"fileStickyAndWritableByOthers", false, [](const LibraryTree& t) { mode(fileIn(t), 01646); }, fileIn,
     "writable by others"},
    {"libsOfAnotherUser", true, [](const LibraryTree& t) { giveAway(t.libs()); },
     [](const LibraryTree& t) { return t.libs(); }, "not owned by you or root"},
    {"libsWritableByOthers", false, [](const LibraryTree& t) { mode(t.libs(), 0777); },
     [](const LibraryTree& t) { return t.libs(); }, "writable by others"},
    {"libsWritableByGroup", false, [](const LibraryTree& t) { mode(t.libs(), 0775); },
     [](const LibraryTree& t) { return t.libs(); }, "writable by its group"},
    {"libsStickyLikeTmp", false, [](const LibraryTree& t) { mode(t.libs(), 01777); }, nullptr, ""},
    {"libsStickyWithAFileOfAnotherUser", true,
     [](const LibraryTree& t) {
       mode(t.libs(), 01777);
       giveAway(fileIn(t));
     },
     fileIn, "not owned by you or root"},
    {"programFolderOfAnotherUser", true, [](const LibraryTree& t) { giveAway(t.programFolder); },
     [](const LibraryTree& t) { return t.programFolder; }, "not owned by you or root"},
    {"ancestorWritableByOthers", false, [](const LibraryTree& t) { mode(t.root, 0777); },
     [](const LibraryTree& t) { return t.root; }, "writable by others"},
    {"ancestorStickyLikeTmp", false, [](const LibraryTree& t) { mode(t.root, 01777); }, nullptr, ""},
    {"ancestorOfAnotherUser", true, [](const LibraryTree& t) { giveAway(t.root); },
     [](const LibraryTree& t) { return t.root; }, "not owned by you or root"},
    {"libsIsALink",
     false,
     [](const LibraryTree& t) {
       fs::rename(t.libs(), t.libs() + ".real");
       fs::create_directory_symlink(t.libs() + ".real", t.libs());
     },
     [](const LibraryTree& t) { return t.libs(); }, "a symbolic link"},
    {"fileIsALink",
     false,
     [](const LibraryTree& t) {
       fs::rename(fileIn(t), fileIn(t) + ".real");
       fs::create_symlink(fileIn(t) + ".real", fileIn(t));
     },
     fileIn, "a symbolic link"},
};

class LibraryTrustTest : public testing::TestWithParam<TrustCase> {};

// Planted by another user (a copy of the program in /tmp, run as root, and
// a library another user put beside it), or writable by another: refused.
TEST_P(LibraryTrustTest, LoadsOnlyWhatNobodyElseCouldHaveWritten) {
  const TrustCase& c = GetParam();
  if (c.needsAnotherUser && geteuid() != 0)
    GTEST_SKIP() << "giving a file to another user needs root; run as root to check this case";
  const LibraryTree tree = makeTree(c.name);
  putModule(tree.libs());
  c.arrange(tree);
  if (c.needsAnotherUser && !fs::exists(tree.root)) GTEST_SKIP();

  const ProcessResult result = runTree(tree);
  if (c.refused == nullptr) {
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
  } else {
    EXPECT_EQ(result.status, 20);
    EXPECT_EQ(result.err, noUsableLibraryLine(tree.folders(), c.refused(tree) + ": " + c.why));
  }
}

INSTANTIATE_TEST_SUITE_P(Trees, LibraryTrustTest, testing::ValuesIn(trustCases),
                         [](const testing::TestParamInfo<TrustCase>& test) {
                           return std::string(test.param.name);
                         });

// Shared objects in the forms the loader takes, which the look for the
// entry point must take too: without section headers (the loader reads the
// dynamic segment only), and with only the older hash table.
TEST(LibraryLoading, ModulesWithoutSectionHeadersOrWithTheOlderHashTableLoad) {
  std::string bare = readFile(RECORDING_MODULE);
  Elf64_Ehdr header;
  std::memcpy(&header, bare.data(), sizeof header);
  header.e_shoff = 0;
  header.e_shnum = 0;
  header.e_shstrndx = 0;
  std::memcpy(bare.data(), &header, sizeof header);
  const std::pair<const char*, std::string> modules[] = {{"noSectionHeaders", bare},
                                                         {"olderHashTable", readFile(SYSV_HASH_MODULE)}};
  for (const auto& [name, bytes] : modules) {
    SCOPED_TRACE(name);
    const ProgramFolder folder = ProgramFolder::with(name, "");
    folder.writeLibraryFile(bytes);
    ProcessOptions options;
    options.environment = {"TINYGL_RECORDING_SCRIPT=frames=1"};
    const ProcessResult result = runProcess({folder.binary}, options);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
  }
}

TEST(LibraryLoading, InstalledFolderOnlyBesideAFolderNamedBin) {
  const LibraryTree installed = makeTree("bin", "bin");
  putModule(installed.installed());
  EXPECT_EQ(runTree(installed).status, 0);

  // /tmp/plenara with /tmp/lib/plenara, or /tmp/x/plenara with the same.
  for (const std::string folder : {"", "x"}) {
    SCOPED_TRACE(folder);
    const LibraryTree tree = makeTree("notbin", folder);
    putModule(tree.installed());
    const ProcessResult result = runTree(tree);
    EXPECT_EQ(result.status, 20);
    EXPECT_EQ(result.err, noUsableLibraryLine(tree.libs()));
  }
}

TEST(LibraryLoading, LibsBesideTheProgramComeBeforeTheInstalledFolder) {
  const LibraryTree tree = makeTree("both");
  putModule(tree.installed(), OLD_MODULE);
  putModule(tree.libs());
  EXPECT_EQ(runTree(tree).status, 0);
}

// The line says what was wrong at each place, in the order searched.
TEST(LibraryLoading, TheLineNamesEveryPlaceSearchedWithWhatWasWrongThere) {
  const LibraryTree tree = makeTree("places");
  putModule(tree.installed(), OLD_MODULE);
  const ProcessResult result = runTree(tree);
  EXPECT_EQ(result.status, 20);
  EXPECT_EQ(result.err, "plenara: no usable tinygl.library (version " + std::to_string(tinyglInterfaceVersion) +
                            " or later) in " + tree.libs() + ": nothing there; in " + tree.installed() + ": " +
                            tree.installed() + "/tinygl.library: too old: version 49\n");
}

struct EntryKind {
  const char* name;
  std::function<void(const LibraryTree&)> make;  // makes libs/tinygl.library, or whatever is there
  const char* why;  // empty: the library in libs/ (or the installed copy) loads
  bool namesTheFolder = false;
};

void PrintTo(const EntryKind& kind, std::ostream* out) { *out << kind.name; }

const EntryKind entryKinds[] = {
    {"none", [](const LibraryTree&) {}, ""},
    {"library", [](const LibraryTree& t) { putModule(t.libs()); }, ""},
    {"folder", [](const LibraryTree& t) { fs::create_directories(fileIn(t)); }, "not a regular file"},
    {"fifo",
     [](const LibraryTree& t) {
       fs::create_directories(t.libs());
       mkfifo(fileIn(t).c_str(), 0644);
     },
     "not a regular file"},
    {"device",
     [](const LibraryTree& t) {
       fs::create_directories(t.libs());
       mknod(fileIn(t).c_str(), S_IFCHR | 0644, makedev(1, 3));
     },
     "not a regular file"},
    {"danglingLink",
     [](const LibraryTree& t) {
       fs::create_directories(t.libs());
       fs::create_symlink(t.root + "/nowhere", fileIn(t));
     },
     "a symbolic link"},
    {"linkToALibrary",
     [](const LibraryTree& t) {
       putModule(t.root + "/elsewhere");
       fs::create_directories(t.libs());
       fs::create_symlink(t.root + "/elsewhere/tinygl.library", fileIn(t));
     },
     "a symbolic link"},
    {"truncated",
     [](const LibraryTree& t) {
       putModule(t.libs());
       fs::resize_file(fileIn(t), cutInsideLastLoadableSegment(readFile(RECORDING_MODULE)).size());
     },
     "not a complete shared object of this machine"},
    {"libsIsAFile",
     [](const LibraryTree& t) { std::ofstream(t.libs()) << "not a folder\n"; }, "not a folder", true},
    {"unreadableLibs",
     [](const LibraryTree& t) {
       putModule(t.libs());
       mode(t.libs(), 0);
     },
     "Permission denied"},
};

class LibraryEntryTest : public testing::TestWithParam<std::tuple<EntryKind, bool>> {};

// Whatever kind of entry is in libs/, if it is not a usable library the
// search ends there: the installed copy is no fallback for a broken one.
TEST_P(LibraryEntryTest, AnyBrokenEntryInLibsEndsTheSearch) {
  const auto& [kind, installedCopy] = GetParam();
  if (std::string(kind.name) == "unreadableLibs" && geteuid() == 0)
    GTEST_SKIP() << "root reads every folder; run as another user to check this case";
  if (std::string(kind.name) == "device" && geteuid() != 0)
    GTEST_SKIP() << "making a device needs root";
  const LibraryTree tree = makeTree(kind.name);
  if (installedCopy) putModule(tree.installed());
  kind.make(tree);

  const ProcessResult result = runTree(tree);
  if (std::string(kind.name) == "unreadableLibs") mode(tree.libs(), 0755);
  if (*kind.why == '\0' && (installedCopy || std::string(kind.name) != "none")) {
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
  } else {
    EXPECT_EQ(result.status, 20);
    const std::string named = kind.namesTheFolder ? tree.libs() : fileIn(tree);
    EXPECT_EQ(result.err, noUsableLibraryLine(tree.folders(), *kind.why ? named + ": " + kind.why : ""));
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, LibraryEntryTest,
                         testing::Combine(testing::ValuesIn(entryKinds), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<EntryKind, bool>>& test) {
                           return std::string(std::get<0>(test.param).name) +
                                  (std::get<1>(test.param) ? "_installedCopy" : "_alone");
                         });

// Another process swaps the library for a truncated copy or a FIFO while
// the program starts, again and again. The program checks and loads one and
// the same open file, so every start ends with a status of its own: 1 (the
// real library, without a display) or 20 (refused), never a signal or a
// hang.
TEST(LibraryLoading, SwappingTheFileDuringTheStartGivesNoSignalAndNoHang) {
  const ProgramFolder folder = ProgramFolder::with("race", "");
  const std::string libs = folder.root + "/libs";
  fs::create_directories(libs);
  fs::copy_file(SYSTEM_LIBRARY, libs + "/good");
  std::ofstream(libs + "/truncated", std::ios::binary)
      << cutInsideLastLoadableSegment(readFile(SYSTEM_LIBRARY));
  ASSERT_EQ(mkfifo((libs + "/fifo").c_str(), 0644), 0);

  std::atomic<bool> stop = false;
  std::thread swapper([&] {
    const std::string target = libs + "/tinygl.library";
    const std::string staging = libs + "/staging";
    for (int round = 0; !stop; ++round) {
      const char* source[] = {"/good", "/truncated", "/fifo"};
      if (link((libs + source[round % 3]).c_str(), staging.c_str()) == 0)
        rename(staging.c_str(), target.c_str());
    }
  });
  std::map<int, int> statuses;
  int signalled = 0;
  int hung = 0;
  for (int start = 0; start < 150; ++start) {
    ProcessOptions options;
    options.timeLimitSeconds = 20;
    const ProcessResult result = runProcess({folder.binary}, options);
    hung += result.timedOut;
    signalled += result.signal != 0;
    if (result.exited) ++statuses[result.status];
  }
  stop = true;
  swapper.join();
  EXPECT_EQ(hung, 0);
  EXPECT_EQ(signalled, 0);
  for (const auto& [status, count] : statuses)
    EXPECT_TRUE(status == 1 || status == 20) << count << " starts ended with " << status;
}

// A demo must not die because nobody reads its usage text: with standard
// output a pipe whose reader is gone it ends as it would with a reader.
TEST(StandardStreams, AClosedPipeOnStandardOutputChangesNoStatus) {
  const ProgramFolder recorded = ProgramFolder::with("pipe", RECORDING_MODULE);
  const ProgramFolder real = ProgramFolder::with("pipereal", SYSTEM_LIBRARY);
  const struct {
    std::string binary;
    std::vector<std::string> environment;
    int status;
  } runs[] = {{recorded.binary, {"TINYGL_RECORDING_SCRIPT=frames=3 key=3:27"}, 0},
              {real.binary, {}, 1}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.binary);
    int readerGone[2];
    ASSERT_EQ(pipe2(readerGone, O_CLOEXEC), 0);
    close(readerGone[0]);
    ChildSetup setup;
    setup.command = {run.binary};
    setup.environment = childEnvironment(run.environment);
    setup.descriptors = {{0, "/dev/null", O_RDONLY}, {1, "", 0, readerGone[1]}, {2, "/dev/null", O_WRONLY}};
    const pid_t child = startChild(setup);
    close(readerGone[1]);
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), run.status);
    ProcessOptions withReader;
    withReader.environment = run.environment;
    EXPECT_EQ(runProcess({run.binary}, withReader).status, run.status) << "with a reader";
  }
}

}  // namespace
