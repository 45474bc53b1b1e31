// The capture on Windows: standard error goes to a temporary file of the
// user's temporary folder, which the system deletes when it is closed. The
// C runtime points the process's standard error handle there too, so the
// words of libraries that write to that handle are kept as well.
#include <fcntl.h>
#include <io.h>

#include <cstring>
#include <string>

#include "platform/policy/error_capture.h"
#include "platform/windows_api.h"

namespace {

// The real standard error while captures hold its place: the outermost
// capture's copy of it. A capture inside another keeps the outer one's
// file instead, and gives its words to it.
int heldStandardError = -1;

int temporaryFile() {
  wchar_t folder[MAX_PATH + 1], path[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"err", 0, path) == 0) return -1;
  const HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DeleteFileW(path);
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
  if (fd < 0) CloseHandle(file);
  return fd;
}

// `size` bytes from `at` in the file of `fd`, without moving its position.
long readAt(int fd, char* into, unsigned int size, long long at) {
  OVERLAPPED where = {};
  where.Offset = static_cast<DWORD>(at);
  where.OffsetHigh = static_cast<DWORD>(at >> 32);
  DWORD got = 0;
  const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  return ReadFile(file, into, size, &got, &where) ? static_cast<long>(got) : -1;
}

}  // namespace

void StandardErrorCapture::restore() {
  if (files_.saved < 0) return;
  _dup2(files_.saved, 2);
  if (files_.outermost) heldStandardError = -1;
  files_.outermost = false;
}

StandardErrorCapture::StandardErrorCapture() {
  files_.saved = _dup(2);
  files_.capture = temporaryFile();
  if (files_.saved < 0 || files_.capture < 0) return;
  _dup2(files_.capture, 2);
  files_.outermost = heldStandardError < 0;
  if (files_.outermost) heldStandardError = files_.saved;
}

StandardErrorCapture::~StandardErrorCapture() {
  restore();
  if (files_.saved >= 0) _close(files_.saved);
  if (files_.capture >= 0) _close(files_.capture);
}

std::string StandardErrorCapture::firstLine() const {
  char text[256] = {};
  if (files_.capture < 0 || readAt(files_.capture, text, sizeof text - 1, 0) <= 0) return {};
  std::string line = text;
  return line.substr(0, line.find('\n'));
}

void StandardErrorCapture::release() {
  restore();
  if (files_.capture < 0) return;
  char text[4096];
  for (long long at = 0;;) {
    const long got = readAt(files_.capture, text, sizeof text, at);
    if (got <= 0 || _write(2, text, static_cast<unsigned int>(got)) != got) break;
    at += got;
  }
}

void endStandardErrorCapture() {
  if (heldStandardError >= 0) _dup2(heldStandardError, 2);
}

// The C runtime's write counts in unsigned int.
void writeToStandardError(const char* text) { (void)!_write(2, text, static_cast<unsigned int>(std::strlen(text))); }
