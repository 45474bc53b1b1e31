// The library's loading on Windows, a table of what can be wrong with it:
// missing, damaged (no PE file, a cut-off one, another machine's, a
// program, a DLL without the entry point or with data in its place, one
// too old), writable by others (the file or its folder), or faulting or
// hanging while it loads (in DllMain). Each ends the program before main
// with status 20 and one line that says where it looked and what was
// wrong; none prints the usage.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/windows_api.h"
#include "tests/windows/program_folder_windows.h"
#include "tests/windows/windows_process.h"

namespace {

// A copy of a DLL of the build with the machine of its PE header replaced.
std::string forAnotherMachine(const std::string& dll, WORD machine) {
  std::string bytes = dll;
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, bytes.data(), sizeof dos);
  std::memcpy(bytes.data() + dos.e_lfanew + offsetof(IMAGE_NT_HEADERS64, FileHeader.Machine), &machine,
              sizeof machine);
  return bytes;
}

// Gives Everyone `rights` on `path`, beside what its access list holds.
bool grantEveryone(const std::wstring& path, DWORD rights) {
  PACL current = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &current,
                            nullptr, &descriptor) != ERROR_SUCCESS)
    return false;
  wchar_t everyone[] = L"Everyone";
  EXPLICIT_ACCESSW grant = {};
  grant.grfAccessPermissions = rights;
  grant.grfAccessMode = GRANT_ACCESS;
  grant.grfInheritance = NO_INHERITANCE;
  grant.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
  grant.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
  grant.Trustee.ptstrName = everyone;
  PACL granted = nullptr;
  const bool made = SetEntriesInAclW(1, &grant, current, &granted) == ERROR_SUCCESS;
  const bool set = made && SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT,
                                                 DACL_SECURITY_INFORMATION, nullptr, nullptr, granted,
                                                 nullptr) == ERROR_SUCCESS;
  if (granted != nullptr) LocalFree(granted);
  LocalFree(descriptor);
  return set;
}

struct UnusableLibrary {
  const char* name;
  // Lays out what is wrong in the program's folder.
  std::function<void(const WindowsProgramFolder&)> damage;
  std::string why;  // the end of the line; empty for nothing there
  bool folderRefused = false;  // the line names libs\ rather than the file
};

void PrintTo(const UnusableLibrary& library, std::ostream* out) { *out << library.name; }

const std::string notADll = "not a complete DLL of this machine (x86-64)";

const UnusableLibrary unusableLibraries[] = {
    {.name = "missing", .damage = [](const WindowsProgramFolder&) {}, .why = ""},
    {.name = "emptyLibs",
     .damage = [](const WindowsProgramFolder& f) { CreateDirectoryW(f.libs().c_str(), nullptr); },
     .why = ""},
    {.name = "notAPeFile",
     .damage = [](const WindowsProgramFolder& f) { f.writeLibrary("this is no library\n"); },
     .why = notADll},
    {.name = "cutOff",
     .damage =
         [](const WindowsProgramFolder& f) {
           const std::string dll = readWholeFile(buildFile(RECORDING_MODULE));
           f.writeLibrary(dll.substr(0, dll.size() / 2));
         },
     .why = notADll},
    {.name = "anotherMachine",
     .damage =
         [](const WindowsProgramFolder& f) {
           f.writeLibrary(forAnotherMachine(readWholeFile(buildFile(RECORDING_MODULE)), IMAGE_FILE_MACHINE_ARM64));
         },
     .why = notADll},
    {.name = "aProgram",
     .damage = [](const WindowsProgramFolder& f) { f.writeLibrary(readWholeFile(f.program())); },
     .why = notADll},
    {.name = "noEntryPoint",
     .damage = [](const WindowsProgramFolder& f) { f.writeLibrary(readWholeFile(buildFile(NO_ENTRY_DLL))); },
     .why = "has no entry point plenaraLibraryHeader"},
    {.name = "dataAsEntryPoint",
     .damage = [](const WindowsProgramFolder& f) { f.writeLibrary(readWholeFile(buildFile(DATA_ENTRY_DLL))); },
     .why = "its entry point plenaraLibraryHeader is not a function"},
    {.name = "garbageName",
     .damage = [](const WindowsProgramFolder& f) { f.writeLibrary(readWholeFile(buildFile(GARBAGE_NAME_DLL))); },
     .why = "its header points outside the library"},
    {.name = "tooOld",
     .damage = [](const WindowsProgramFolder& f) { f.writeLibrary(readWholeFile(buildFile(OLD_MODULE))); },
     .why = "too old: version 49"},
    {.name = "holeInItsTable",
     .damage = [](const WindowsProgramFolder& f) { f.writeLibrary(readWholeFile(buildFile(NO_OPERATION_MODULE))); },
     .why = "its table of operations has empty entries"},
    {.name = "fileWritableByEveryone",
     .damage =
         [](const WindowsProgramFolder& f) {
           f.writeLibrary(readWholeFile(buildFile(RECORDING_MODULE)));
           ASSERT_TRUE(grantEveryone(f.library(), GENERIC_WRITE));
         },
     .why = "writable by others (Everyone)"},
    {.name = "folderWritableByEveryone",
     .damage =
         [](const WindowsProgramFolder& f) {
           f.writeLibrary(readWholeFile(buildFile(RECORDING_MODULE)));
           ASSERT_TRUE(grantEveryone(f.libs(), GENERIC_ALL));
         },
     .why = "writable by others (Everyone)",
     .folderRefused = true},
    {.name = "faultsInDllMain",
     .damage = [](const WindowsProgramFolder& f) { f.writeLibrary(readWholeFile(buildFile(FAULTING_DLL))); },
     .why = "crashed while loading (access violation)"},
    {.name = "overflowsItsStackInDllMain",
     .damage = [](const WindowsProgramFolder& f) { f.writeLibrary(readWholeFile(buildFile(OVERFLOWING_DLL))); },
     .why = "crashed while loading (stack overflow)"},
    {.name = "hangsInDllMain",
     .damage = [](const WindowsProgramFolder& f) { f.writeLibrary(readWholeFile(buildFile(HANGING_DLL))); },
     .why = "did not finish loading within 15 s"},
};

class UnusableLibraryTest : public testing::TestWithParam<UnusableLibrary> {};

TEST_P(UnusableLibraryTest, EndsWithStatusTwentyAndOneLine) {
  const UnusableLibrary& c = GetParam();
  const WindowsProgramFolder folder(wide(c.name));
  ASSERT_NO_FATAL_FAILURE(c.damage(folder));
  const ProgramRun run = runProgram(folder.program(), {}, {}, 60);
  ASSERT_TRUE(run.finished) << "still running after a minute";
  EXPECT_EQ(run.status, 20u);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, noUsableLibraryLine(folder, c.why, c.folderRefused ? folder.libs() : L""));
}

INSTANTIATE_TEST_SUITE_P(Libraries, UnusableLibraryTest, testing::ValuesIn(unusableLibraries),
                         [](const testing::TestParamInfo<UnusableLibrary>& test) {
                           return std::string(test.param.name);
                         });

// The library is looked for beside the program alone: one in the current
// folder, or on PATH, is never taken, nor is one the current folder's
// libs\ holds.
TEST(LibraryLoading, NeverFromTheCurrentFolderOrPath) {
  const WindowsProgramFolder folder(L"elsewhere");
  const TemporaryFolder current(L"current");
  const std::string dll = readWholeFile(buildFile(RECORDING_MODULE));
  writeWholeFile(current.path() + L"\\tinygl.library", dll);
  CreateDirectoryW((current.path() + L"\\libs").c_str(), nullptr);
  writeWholeFile(current.path() + L"\\libs\\tinygl.library", dll);
  const ProgramRun run =
      runProgram(folder.program(), {}, {L"PATH=" + current.path() + L";" + current.path() + L"\\libs"}, 60,
                 current.path());
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.status, 20u);
  EXPECT_EQ(run.err, noUsableLibraryLine(folder));
}

// A library that loads is held open, shared for reading alone, until its
// checks are done and it is mapped: it loads from the very file judged.
TEST(LibraryLoading, AGoodLibraryLoadsFromBesideTheProgram) {
  const WindowsProgramFolder folder(L"good", RECORDING_MODULE);
  const std::wstring log = folder.root() + L"\\calls.log";
  const ProgramRun run = runProgram(folder.program(), {},
                                    {L"TINYGL_RECORDING_SCRIPT=frames=1", L"TINYGL_RECORDING_LOG=" + log}, 60);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.status, 0u);
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = readLines(log);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "loaded");
  EXPECT_EQ(lines.back(), "unloaded");
}

}  // namespace
