// Put where a program's library goes (libs\tinygl.library), with the real
// library at libs\interposed\tinygl.library: loads that one, hands the
// program its header and table as its own, and stands in for functions the
// real library imports from Windows by writing over their entries in its
// import table: what a preloaded library does on Linux
// (harness/pace_log_preload.cpp, harness/frame_stop_preload.cpp,
// tests/window/no_visual_preload.cpp). The real library calls them by their
// linked names, so they are what the tests see. From the environment:
//   SWAP_LOG=FILE       each SwapBuffers, the moment it was called, one a line
//   SLEEP_LOG=FILE      each SetWaitableTimer, "DEADLINE NOW", one a line
//   STOP_AT_SWAPS=1,40  after those swaps (counted from 1) the program holds,
//   STOP_FOLDER=FOLDER  with the file FOLDER\held-N there, until it is gone
//   NO_PIXEL_FORMAT=1   ChoosePixelFormat offers no pixel format
//   NO_CONTEXT=1        wglCreateContext makes no context
// Moments are in nanoseconds on the performance counter, as the pace reads
// its clock.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/libraries/library.h"
#include "platform/tinygl/module_entry.h"
#include "platform/tinygl/tinygl.h"
#include "platform/windows_api.h"

namespace {

using SwapBuffersFunction = BOOL(WINAPI*)(HDC);
using SetWaitableTimerFunction = BOOL(WINAPI*)(HANDLE, const LARGE_INTEGER*, LONG, PTIMERAPCROUTINE, LPVOID, BOOL);

SwapBuffersFunction realSwapBuffers = nullptr;
SetWaitableTimerFunction realSetWaitableTimer = nullptr;

long long nanosecondsNow() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return now.QuadPart / frequency.QuadPart * 1'000'000'000LL +
         now.QuadPart % frequency.QuadPart * 1'000'000'000LL / frequency.QuadPart;
}

std::wstring variable(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD length = GetEnvironmentVariableW(name, value, 1024);
  return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

HANDLE openLog(const wchar_t* name) {
  const std::wstring path = variable(name);
  if (path.empty()) return INVALID_HANDLE_VALUE;
  return CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

void note(HANDLE log, const std::string& line) {
  DWORD written = 0;
  if (log != INVALID_HANDLE_VALUE) WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

bool stopsAfter(long count) {
  const std::wstring list = variable(L"STOP_AT_SWAPS");
  for (const wchar_t* at = list.c_str(); *at != L'\0';) {
    wchar_t* end = nullptr;
    if (std::wcstol(at, &end, 10) == count) return true;
    if (*end != L',') break;
    at = end + 1;
  }
  return false;
}

// Holds the program with the frame shown until the test removes the file
// that says so.
void holdAfter(long swap) {
  const std::wstring held = variable(L"STOP_FOLDER") + L"\\held-" + std::to_wstring(swap);
  const HANDLE file =
      CreateFileW(held.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  CloseHandle(file);
  while (GetFileAttributesW(held.c_str()) != INVALID_FILE_ATTRIBUTES) Sleep(5);
}

BOOL WINAPI swapBuffers(HDC dc) {
  static const HANDLE log = openLog(L"SWAP_LOG");
  static long swaps = 0;
  note(log, std::to_string(nanosecondsNow()) + "\n");
  const BOOL shown = realSwapBuffers(dc);
  if (stopsAfter(++swaps)) holdAfter(swaps);
  return shown;
}

// A due time below zero is relative, in units of 100 ns.
BOOL WINAPI setWaitableTimer(HANDLE timer, const LARGE_INTEGER* due, LONG period, PTIMERAPCROUTINE routine,
                             LPVOID argument, BOOL resume) {
  static const HANDLE log = openLog(L"SLEEP_LOG");
  const long long now = nanosecondsNow();
  if (due != nullptr && due->QuadPart < 0)
    note(log, std::to_string(now - due->QuadPart * 100) + " " + std::to_string(now) + "\n");
  return realSetWaitableTimer(timer, due, period, routine, argument, resume);
}

int WINAPI choosePixelFormat(HDC, const PIXELFORMATDESCRIPTOR*) { return 0; }

HGLRC WINAPI createContext(HDC) {
  SetLastError(ERROR_NOT_SUPPORTED);
  return nullptr;
}

// Puts `replacement` where `module` finds `function` of `dll`; the function
// it had there, or null where it imports no such function.
void* replaceImport(HMODULE module, const char* dll, const char* function, void* replacement) {
  auto* base = reinterpret_cast<unsigned char*>(module);
  const auto& headers =
      *reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* from = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); from->Name != 0;
       ++from) {
    if (_stricmp(reinterpret_cast<const char*>(base + from->Name), dll) != 0) continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + from->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + from->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* named = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(named->Name), function) != 0) continue;
      DWORD protection = 0;
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection);
      void* original = reinterpret_cast<void*>(slots->u1.Function);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
      return original;
    }
  }
  return nullptr;
}

template <typename Function>
Function replaced(HMODULE module, const char* dll, const char* function, Function replacement) {
  return reinterpret_cast<Function>(replaceImport(module, dll, function, reinterpret_cast<void*>(replacement)));
}

std::wstring interposedLibrary() {
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(&interposedLibrary)), &self);
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.rfind(L'\\')) + L"\\interposed\\tinygl.library";
}

// The real library's header, loaded with its imports stood in for; null
// where it is not there.
const LibraryHeader* realHeader() {
  const HMODULE real = LoadLibraryExW(interposedLibrary().c_str(), nullptr,
                                      LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (real == nullptr) return nullptr;
  const auto entry =
      reinterpret_cast<LibraryEntryPoint>(reinterpret_cast<void*>(GetProcAddress(real, PLATFORM_LIBRARY_ENTRY_POINT)));
  realSwapBuffers = replaced(real, "gdi32.dll", "SwapBuffers", &swapBuffers);
  realSetWaitableTimer = replaced(real, "kernel32.dll", "SetWaitableTimer", &setWaitableTimer);
  if (!variable(L"NO_PIXEL_FORMAT").empty()) replaced(real, "gdi32.dll", "ChoosePixelFormat", &choosePixelFormat);
  if (!variable(L"NO_CONTEXT").empty()) replaced(real, "opengl32.dll", "wglCreateContext", &createContext);
  return entry != nullptr ? entry() : nullptr;
}

}  // namespace

// The program checks that the header, its name and its table lie in the
// library it loaded: they are copies of the real library's.
extern "C" TINYGL_MODULE_EXPORT const LibraryHeader* plenaraLibraryHeader() {
  static const LibraryHeader* const real = realHeader();
  static TinyglFunctions table;
  static LibraryHeader header = {};
  if (real == nullptr) return nullptr;
  table = *static_cast<const TinyglFunctions*>(real->interface);
  header = {real->magic, tinyglLibraryName, real->version, &table};
  return &header;
}
