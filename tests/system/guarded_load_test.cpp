// The library is loaded into the program itself, under a guard. Whatever a
// damaged file does as it loads (the loader faults on it, its code crashes,
// overflows its stack, calls exit, never returns, starts a helper process
// or a thread), the program ends with status 20 and one line that says what
// happened; its constructors run once, in the program; nothing of the
// program is left behind. So too where seccomp and fork are refused.
#include <gtest/gtest.h>

#include <elf.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "tests/system/program_folder.h"
#include "tests/elf_bytes.h"

namespace fs = std::filesystem;

namespace {

constexpr int noFilterOnThisMachine = 77;  // the wrapper's status
constexpr int generousMilliseconds = 60'000;

// The processes whose parent is this one: the test process is a subreaper,
// so whatever a program leaves behind becomes its child.
std::vector<pid_t> childrenOfThisProcess() {
  std::vector<pid_t> children;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // "PID (NAME) STATE PARENT ...", where NAME may hold anything.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) continue;
    std::istringstream rest(line.substr(nameEnd + 1));
    char state = 0;
    pid_t parent = 0;
    if (rest >> state >> parent && parent == getpid()) children.push_back(std::stoi(name));
  }
  return children;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The program started with descriptor 3 for its module's notes and
// descriptor 4 for its helper's leash (damaged_modules.cpp), its standard
// error kept in a file.
class ProgramUnderTest {
 public:
  ProgramUnderTest(const ProgramFolder& folder, bool withoutSeccompOrFork) : errPath_(folder.root + "/err") {
    int notes[2];
    int leash[2];
    if (pipe2(notes, O_CLOEXEC) != 0 || pipe2(leash, O_CLOEXEC) != 0) return;
    notes_ = notes[0];
    leash_ = leash[1];
    fcntl(notes_, F_SETFL, O_NONBLOCK);
    ChildSetup setup;
    if (withoutSeccompOrFork) setup.command.push_back(WITHOUT_SECCOMP_OR_FORK);
    setup.command.push_back(folder.binary);
    setup.environment = childEnvironment({"TINYGL_TEST_NOTES_FD=3", "TINYGL_TEST_LINGER_FD=4"});
    setup.descriptors = {{STDIN_FILENO, "/dev/null"},
                         {STDOUT_FILENO, folder.root + "/out", O_WRONLY | O_CREAT | O_TRUNC},
                         {STDERR_FILENO, errPath_, O_WRONLY | O_CREAT | O_TRUNC},
                         {3, "", 0, notes[1]},
                         {4, "", 0, leash[0]}};
    pid = startChild(setup);
    close(notes[1]);
    close(leash[0]);
    out_ = folder.root + "/out";
  }

  // Lets any helper go, and ends and reaps whatever is left.
  ~ProgramUnderTest() {
    letHelpersGo();
    if (pid > 0 && status_ < 0) kill(pid, SIGKILL);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(generousMilliseconds);
    for (std::vector<pid_t> left = childrenOfThisProcess(); !left.empty(); left = childrenOfThisProcess()) {
      if (std::chrono::steady_clock::now() > deadline)
        for (pid_t child : left) kill(child, SIGKILL);
      int ignored;
      if (waitpid(-1, &ignored, WNOHANG) <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (notes_ >= 0) close(notes_);
  }

  ProgramUnderTest(const ProgramUnderTest&) = delete;
  ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

  // Its exit status, or 128 + the signal that ended it; -1 when it did not
  // end in time, and is then killed.
  int wait() {
    const int handle = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    pollfd ended = {handle, POLLIN, 0};
    const bool inTime = handle >= 0 && poll(&ended, 1, generousMilliseconds) == 1;
    if (handle >= 0) close(handle);
    if (!inTime) kill(pid, SIGKILL);
    status_ = waitForChild(pid);
    return inTime ? status_ : -1;
  }

  // Waits until a note begins with `start`.
  bool waitForNote(const std::string& start) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(generousMilliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
      for (const std::string& line : notes())
        if (line.rfind(start, 0) == 0) return true;
      pollfd more = {notes_, POLLIN, 0};
      poll(&more, 1, 1000);
    }
    return false;
  }

  std::vector<std::string> notes() {
    char chunk[256];
    for (ssize_t got; (got = read(notes_, chunk, sizeof chunk)) > 0;)
      noted_.append(chunk, static_cast<std::size_t>(got));
    return linesOf(noted_);
  }

  std::string err() const { return readFile(errPath_); }
  std::string out() const { return readFile(out_); }

  void letHelpersGo() {
    if (leash_ >= 0) close(leash_);
    leash_ = -1;
  }

  pid_t pid = -1;

 private:
  std::string errPath_;
  std::string out_;
  int notes_ = -1;
  int leash_ = -1;
  int status_ = -1;
  std::string noted_;
};

class GuardedLoad : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
};

// The real library's bytes, damaged as an interrupted copy or a bad disk
// leaves them, and test modules that look like libraries and are not.
std::string zeroedFrom(std::string bytes, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to && i < bytes.size(); ++i) bytes[i] = '\0';
  return bytes;
}

std::string ofAnotherMachine(std::string bytes) {
  bytes[18] = static_cast<char>(183);  // e_machine: EM_AARCH64, little-endian
  bytes[19] = 0;
  return bytes;
}

// The first three pages of the code, wherever the build put it.
std::string withItsCodeZeroed(const std::string& bytes) {
  const auto header = at<Elf64_Ehdr>(bytes, 0);
  for (int i = 0; i < header.e_phnum; ++i) {
    const auto segment = at<Elf64_Phdr>(bytes, header.e_phoff + i * sizeof(Elf64_Phdr));
    if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0)
      return zeroedFrom(bytes, segment.p_offset, segment.p_offset + std::min<std::size_t>(segment.p_filesz, 0x3000));
  }
  return {};
}

// The dynamic relocations zeroed, as a bad block leaves them.
std::string withItsRelocationsZeroed(const std::string& bytes) {
  const Elf64_Shdr relocations = sectionOfType(bytes, SHT_RELA);
  if (relocations.sh_size == 0) return {};
  return zeroedFrom(bytes, relocations.sh_offset, relocations.sh_offset + relocations.sh_size);
}

// The first dynamic relocation made to write far outside the module, where
// nothing is mapped: the loader itself faults.
std::string withARelocationOutside(std::string bytes) {
  const std::size_t first = sectionOfType(bytes, SHT_RELA).sh_offset;
  if (first == 0) return {};
  const Elf64_Addr outside = Elf64_Addr{1} << 46;
  std::memcpy(bytes.data() + first + offsetof(Elf64_Rela, r_offset), &outside, sizeof outside);
  return bytes;
}

std::string asanRuntime() {
  return fs::exists(ASAN_RUNTIME) ? readFile(fs::canonical(ASAN_RUNTIME).string()) : std::string();
}

struct DamagedLibrary {
  const char* name;
  std::function<std::string()> bytes;  // empty: none on this machine
  std::string why;      // the end of the line, after the file's path
  int constructorRuns;  // the runs its constructor notes; -1 for a file that notes nothing
  bool startsAHelper = false;
};

void PrintTo(const DamagedLibrary& library, std::ostream* out) { *out << library.name; }

const std::string crashed = "crashed while loading (Segmentation fault)";

const DamagedLibrary damagedLibraries[] = {
    // Its dynamic segment is zeroed with the rest: there is no entry point
    // to find, and none of its code runs.
    {"tailZeroed",
     [] {
       const std::string good = readFile(SYSTEM_LIBRARY);
       return zeroedFrom(good, 65536, good.size());
     },
     "has no entry point plenaraLibraryHeader", -1},
    {"codeZeroed", [] { return withItsCodeZeroed(readFile(SYSTEM_LIBRARY)); }, crashed, -1},
    // The loader would end the process itself on these, in its own words.
    {"relocationsZeroed", [] { return withItsRelocationsZeroed(readFile(SYSTEM_LIBRARY)); },
     "not a complete shared object of this machine", -1},
    {"relocationOutside", [] { return withARelocationOutside(readFile(SYSTEM_LIBRARY)); }, crashed, -1},
    {"otherMachine", [] { return ofAnotherMachine(readFile(SYSTEM_LIBRARY)); },
     "not a complete shared object of this machine", -1},
    {"dataEntry", [] { return readFile(DATA_ENTRY_MODULE); },
     "its entry point plenaraLibraryHeader is not a function", 0},
    {"garbageName", [] { return readFile(GARBAGE_NAME_MODULE); }, "its header points outside the library", 1},
    {"undefinedSymbol", [] { return readFile(UNDEFINED_SYMBOL_MODULE); },
     "cannot be loaded: undefined symbol: plenaraFunctionNobodyDefines", 0},
    {"hangs", [] { return readFile(HANGING_MODULE); }, "did not finish loading within 15 s", 1},
    // The time limit is no signal that the library's code could switch off.
    {"ignoresTheAlarm", [] { return readFile(ALARM_IGNORING_MODULE); }, "did not finish loading within 15 s", 1},
    {"blocksTheAlarm", [] { return readFile(ALARM_BLOCKING_MODULE); }, "did not finish loading within 15 s", 1},
    {"overflowsItsStack", [] { return readFile(OVERFLOWING_MODULE); }, crashed, 1},
    {"callsExit", [] { return readFile(EXITING_MODULE); }, "ended its process while loading (status 3)", 1},
    // Judged by what its constructor did, which returned at once; the
    // helper it started lingers, as a daemon's would.
    {"startsAHelper", [] { return readFile(FORKING_MODULE); }, "too old: version 49", 1, true},
    // Refused while the thread its constructor started runs in its code:
    // the module stays loaded, so the thread runs on until the program ends.
    {"startsAThread", [] { return readFile(THREAD_STARTING_MODULE); }, "too old: version 49", 1},
    // AddressSanitizer's runtime, whose constructor would end the process
    // in its own words: it has no entry point, and none of it runs.
    {"asanRuntime", asanRuntime, "has no entry point plenaraLibraryHeader", -1},
};

class DamagedLibraryTest : public GuardedLoad,
                           public testing::WithParamInterface<std::tuple<DamagedLibrary, bool>> {};

TEST_P(DamagedLibraryTest, EndsWithStatusTwentyAndOneLineNeverACrashOrAHang) {
  const auto& [library, withoutSeccompOrFork] = GetParam();
  const std::string bytes = library.bytes();
  if (bytes.empty()) GTEST_SKIP() << "no " << library.name << " on this machine";
  const ProgramFolder folder = ProgramFolder::with(library.name, "");
  folder.writeLibraryFile(bytes);

  ProgramUnderTest program(folder, withoutSeccompOrFork);
  ASSERT_GT(program.pid, 0);
  const int status = program.wait();
  if (withoutSeccompOrFork && status == noFilterOnThisMachine) GTEST_SKIP() << program.err();
  EXPECT_EQ(status, 20);
  EXPECT_EQ(program.out(), "");
  EXPECT_EQ(program.err(), noUsableLibraryLine(folder.root + "/libs", folder.libraryPath() + ": " + library.why));

  // Its constructor ran as often as it says, each time in the program.
  std::vector<std::string> helpers;
  int runs = 0;
  for (const std::string& note : program.notes()) {
    if (note.rfind("helper ", 0) == 0) {
      helpers.push_back(note.substr(7));
    } else {
      EXPECT_EQ(note, "constructor " + std::to_string(program.pid)) << "run elsewhere";
    }
    runs += note.rfind("constructor ", 0) == 0;
  }
  if (library.constructorRuns >= 0) {
    EXPECT_EQ(runs, library.constructorRuns);
  }

  // Only the helper a constructor started is still there.
  std::vector<std::string> left;
  for (pid_t child : childrenOfThisProcess()) left.push_back(std::to_string(child));
  EXPECT_EQ(left, library.startsAHelper && !withoutSeccompOrFork ? helpers : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Libraries, DamagedLibraryTest,
                         testing::Combine(testing::ValuesIn(damagedLibraries), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<DamagedLibrary, bool>>& test) {
                           return std::string(std::get<0>(test.param).name) +
                                  (std::get<1>(test.param) ? "_withoutSeccompOrFork" : "");
                         });

// The wrapper's refusals hold for the program it runs: a good library
// loads and the demo runs, with neither seccomp nor fork.
TEST_F(GuardedLoad, AGoodLibraryLoadsWithoutSeccompOrFork) {
  const ProgramFolder folder = ProgramFolder::with("goodWithout", RECORDING_MODULE);
  ProcessOptions options;
  options.environment = {"TINYGL_RECORDING_SCRIPT=frames=3 key=2:27"};
  const ProcessResult result = runProcess({WITHOUT_SECCOMP_OR_FORK, folder.binary}, options);
  if (result.status == noFilterOnThisMachine) GTEST_SKIP() << result.err;
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

// Where no thread can be made, the time limit falls back on a timer's
// signal: a constructor that never returns still ends the program.
TEST_F(GuardedLoad, WhereNoThreadCanBeMadeAHangingLoadStillEndsInTime) {
  const ProgramFolder folder = ProgramFolder::with("hangsWithoutThreads", HANGING_MODULE);
  const ProcessResult result = runProcess({WITHOUT_SECCOMP_OR_FORK, "--without-threads", folder.binary});
  if (result.status == noFilterOnThisMachine) GTEST_SKIP() << result.err;
  EXPECT_EQ(result.status, 20);
  EXPECT_EQ(result.err, noUsableLibraryLine(folder.root + "/libs",
                                            folder.libraryPath() + ": did not finish loading within 15 s"));
}

// SIGTERM while a constructor hangs ends the program at once, and nothing
// of it goes on: no process is left loading.
TEST_F(GuardedLoad, ASignalDuringAHangingLoadLeavesNoProcessBehind) {
  const ProgramFolder folder = ProgramFolder::with("terminated", HANGING_MODULE);
  ProgramUnderTest program(folder, false);
  ASSERT_GT(program.pid, 0);
  ASSERT_TRUE(program.waitForNote("constructor ")) << "the constructor did not start";
  ASSERT_EQ(kill(program.pid, SIGTERM), 0);
  EXPECT_EQ(program.wait(), 128 + SIGTERM);
  EXPECT_EQ(childrenOfThisProcess(), std::vector<pid_t>{});
  EXPECT_EQ(program.err(), "");
}

}  // namespace
