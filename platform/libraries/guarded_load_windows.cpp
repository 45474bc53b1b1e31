#include "platform/libraries/guarded_load_windows.h"

#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "platform/libraries/library_header.h"
#include "platform/runtime/runtime.h"
#include "platform/windows_api.h"

namespace {

// The faults that end a load, with the words of its line.
struct Fault {
  DWORD code;
  const char* what;
};
constexpr Fault faults[] = {
    {.code = EXCEPTION_ACCESS_VIOLATION, .what = "access violation"},
    {.code = EXCEPTION_IN_PAGE_ERROR, .what = "in-page error"},
    {.code = EXCEPTION_ILLEGAL_INSTRUCTION, .what = "illegal instruction"},
    {.code = EXCEPTION_PRIV_INSTRUCTION, .what = "privileged instruction"},
    {.code = EXCEPTION_STACK_OVERFLOW, .what = "stack overflow"},
    {.code = EXCEPTION_INT_DIVIDE_BY_ZERO, .what = "integer division by zero"},
    {.code = EXCEPTION_INT_OVERFLOW, .what = "integer overflow"},
    {.code = EXCEPTION_ARRAY_BOUNDS_EXCEEDED, .what = "array bounds exceeded"},
    {.code = EXCEPTION_DATATYPE_MISALIGNMENT, .what = "misaligned data"},
    {.code = EXCEPTION_BREAKPOINT, .what = "breakpoint"},
    {.code = EXCEPTION_FLT_DIVIDE_BY_ZERO, .what = "floating-point division by zero"},
    {.code = EXCEPTION_FLT_INVALID_OPERATION, .what = "invalid floating-point operation"},
};
constexpr int faultCount = static_cast<int>(std::size(faults));

// Room on the faulting thread's stack for the handler, after an overflow.
constexpr ULONG handlerStackBytes = 64 * 1024;

// What the handler and the watchdog read, all made before the guard goes
// up: either only writes its line and ends the program. Made on first use,
// since the program's start-up hooks run before its static objects are made.
struct LoadGuard {
  volatile LONG up = 0;
  std::string faultLines[faultCount];
  std::string timeUpLine;
  HANDLE standardError = INVALID_HANDLE_VALUE;
  PVOID handler = nullptr;
  HANDLE done = nullptr;      // set when the loading has finished
  HANDLE watching = nullptr;  // set once the watchdog waits
  HANDLE watchdog = nullptr;
};

LoadGuard& guard() {
  static LoadGuard loadGuard;
  return loadGuard;
}

[[noreturn]] void endWith(const std::string& line) {
  DWORD written = 0;
  for (DWORD at = 0; at < line.size(); at += written)
    if (!WriteFile(guard().standardError, line.data() + at, static_cast<DWORD>(line.size() - at), &written, nullptr) ||
        written == 0)
      break;
  TerminateProcess(GetCurrentProcess(), startupFailureStatus);
  _exit(startupFailureStatus);
}

// Sees each exception first, before any handler of the DLL's own: a fault
// while the guard is up ends the program. Others (a C++ exception the
// DLL throws and catches, say) go on as they would.
LONG CALLBACK onException(EXCEPTION_POINTERS* exception) {
  if (guard().up == 0) return EXCEPTION_CONTINUE_SEARCH;
  for (int i = 0; i < faultCount; ++i)
    if (faults[i].code == exception->ExceptionRecord->ExceptionCode) endWith(guard().faultLines[i]);
  return EXCEPTION_CONTINUE_SEARCH;
}

// The loader holds its lock while the DLL's code runs, and a new thread
// takes that lock as it starts: so the watchdog is started and waiting
// before the loading begins, and then needs the loader for nothing.
DWORD WINAPI watchTheLoading(void*) {
  SetEvent(guard().watching);
  if (WaitForSingleObject(guard().done, loadingTimeLimitSeconds * 1000) == WAIT_TIMEOUT) endWith(guard().timeUpLine);
  return 0;
}

// The line as standard error's text mode would write it, with CRLF line
// ends: it is written to the handle beneath, since the C runtime's own
// writing takes locks the faulting code may hold.
std::string asTextModeWrites(const std::string& line) {
  std::string text;
  for (char c : line) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return text;
}

void raiseGuard(const std::function<std::string(const std::string&)>& lineFor) {
  for (int i = 0; i < faultCount; ++i)
    guard().faultLines[i] = asTextModeWrites(lineFor(std::string("crashed while loading (") + faults[i].what + ")"));
  guard().timeUpLine =
      asTextModeWrites(lineFor("did not finish loading within " + std::to_string(loadingTimeLimitSeconds) + " s"));
  std::fflush(stderr);
  guard().standardError = reinterpret_cast<HANDLE>(_get_osfhandle(2));

  ULONG stack = handlerStackBytes;
  SetThreadStackGuarantee(&stack);
  guard().handler = AddVectoredExceptionHandler(1, onException);
  guard().done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  guard().watching = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (guard().done != nullptr && guard().watching != nullptr)
    guard().watchdog = CreateThread(nullptr, 64 * 1024, watchTheLoading, nullptr, 0, nullptr);
  if (guard().watchdog != nullptr) WaitForSingleObject(guard().watching, INFINITE);
  InterlockedExchange(&guard().up, 1);
}

void lowerGuard() {
  InterlockedExchange(&guard().up, 0);
  if (guard().watchdog != nullptr) {
    SetEvent(guard().done);
    WaitForSingleObject(guard().watchdog, INFINITE);
    CloseHandle(guard().watchdog);
    guard().watchdog = nullptr;
  }
  for (HANDLE* event : {&guard().done, &guard().watching}) {
    if (*event != nullptr) CloseHandle(*event);
    *event = nullptr;
  }
  if (guard().handler != nullptr) RemoveVectoredExceptionHandler(guard().handler);
  guard().handler = nullptr;
}

// The system's words for error `code`, without the closing full stop.
std::string systemWords(DWORD code) {
  char* text = nullptr;
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string words = length > 0 ? std::string(text, length) : "error " + std::to_string(code);
  if (text != nullptr) LocalFree(text);
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.' || words.back() == ' '))
    words.pop_back();
  return words;
}

// The span of the image the loader mapped at `module`.
bool inModule(const void* address, HMODULE module) {
  const auto base = reinterpret_cast<const unsigned char*>(module);
  const auto& dos = *reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto& headers = *reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos.e_lfanew);
  const auto at = reinterpret_cast<const unsigned char*>(address);
  return at >= base && at < base + headers.OptionalHeader.SizeOfImage;
}

// Loads the DLL and checks what it hands over: its header, and that the
// header, its name and its table lie in the DLL before any is read.
std::string loadAndCheck(const std::wstring& path, const char* name, int version, GuardedDllLoad& load) {
  DWORD previousMode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  const DWORD error = GetLastError();
  SetThreadErrorMode(previousMode, nullptr);
  if (module == nullptr) return "cannot be loaded: " + systemWords(error);
  load.module = module;

  const auto entry = reinterpret_cast<LibraryEntryPoint>(
      reinterpret_cast<void*>(GetProcAddress(module, PLATFORM_LIBRARY_ENTRY_POINT)));
  if (entry == nullptr) return "has no entry point " PLATFORM_LIBRARY_ENTRY_POINT;
  const LibraryHeader* header = entry();
  if (!inModule(header, module)) return "its header is not in the library";
  if (!inModule(header->name, module) || !inModule(header->interface, module))
    return "its header points outside the library";
  std::string problem = headerProblem(header, name, version);
  if (problem.empty()) load.header = header;
  return problem;
}

}  // namespace

GuardedDllLoad loadGuardedDll(const std::wstring& path, const char* name, int version,
                              const std::function<std::string(const std::string& what)>& lineFor) {
  GuardedDllLoad load;
  raiseGuard(lineFor);
  load.problem = loadAndCheck(path, name, version, load);
  // A refused DLL stays loaded until the program ends: a thread its DllMain
  // started may still run in its code, and its detaching is its code too.
  if (!load.problem.empty()) load.module = nullptr;
  lowerGuard();
  return load;
}
