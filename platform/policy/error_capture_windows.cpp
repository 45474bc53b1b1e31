// The capture on Windows: standard error goes to a temporary file of the
// user's temporary folder, which the system deletes when it is closed. The
// C runtime points the process's standard error handle there too, so the
// words of libraries that write to that handle are kept as well.
#include <fcntl.h>
#include <io.h>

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
  if (saved_ < 0) return;
  _dup2(saved_, 2);
  if (outermost_) heldStandardError = -1;
  outermost_ = false;
}

StandardErrorCapture::StandardErrorCapture() : saved_(_dup(2)), capture_(temporaryFile()) {
  if (saved_ < 0 || capture_ < 0) return;
  _dup2(capture_, 2);
  outermost_ = heldStandardError < 0;
  if (outermost_) heldStandardError = saved_;
}

StandardErrorCapture::~StandardErrorCapture() {
  restore();
  if (saved_ >= 0) _close(saved_);
  if (capture_ >= 0) _close(capture_);
}

std::string StandardErrorCapture::firstLine() const {
  char text[256] = {};
  if (capture_ < 0 || readAt(capture_, text, sizeof text - 1, 0) <= 0) return {};
  std::string line = text;
  return line.substr(0, line.find('\n'));
}

void StandardErrorCapture::release() {
  restore();
  if (capture_ < 0) return;
  char text[4096];
  for (long long at = 0;;) {
    const long got = readAt(capture_, text, sizeof text, at);
    if (got <= 0 || _write(2, text, static_cast<unsigned int>(got)) != got) break;
    at += got;
  }
}

void endStandardErrorCapture() {
  if (heldStandardError >= 0) _dup2(heldStandardError, 2);
}
