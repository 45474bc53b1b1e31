// DLLs that look like libraries and are not, each built with one of these
// defined:
//   FAULTS        DllMain writes through a null pointer
//   OVERFLOWS     DllMain recurses until its stack runs out
//   HANGS         DllMain never returns
//   DATA_ENTRY    the export plenaraLibraryHeader is an array of ints
//   NO_ENTRY      it exports another name, and no plenaraLibraryHeader
//   GARBAGE_NAME  its header's name points nowhere
#include "platform/libraries/library.h"
#include "platform/windows_api.h"

namespace {

// Deeper than any stack: a frame of 4 KiB a level.
[[gnu::noinline]] int recurse(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth > (1 << 30)) return frame[0];
  return recurse(depth + 1) + frame[0];
}

void misbehave() {
#if defined(FAULTS)
  *static_cast<volatile int*>(nullptr) = 1;
#elif defined(OVERFLOWS)
  recurse(0);
#elif defined(HANGS)
  Sleep(INFINITE);
#endif
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) misbehave();
  return TRUE;
}

#if defined(DATA_ENTRY)
extern "C" __declspec(dllexport) const int plenaraLibraryHeader[4] = {1, 2, 3, 4};
#elif defined(NO_ENTRY)
extern "C" __declspec(dllexport) int somethingElse() { return 42; }
#else
namespace {
#if defined(GARBAGE_NAME)
const char* const name = reinterpret_cast<const char*>(0x10);
#else
const char* const name = "tinygl.library";
#endif
const int operations = 0;
const LibraryHeader header = {libraryMagic, name, 99, &operations};
}  // namespace
extern "C" __declspec(dllexport) const LibraryHeader* plenaraLibraryHeader() { return &header; }
#endif
