#include "platform/policy/error_capture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace {

// The real standard error while captures hold its place: the outermost
// capture's copy of it. A capture inside another keeps the outer one's
// file instead, and gives its words to it.
int heldStandardError = -1;

}  // namespace

void StandardErrorCapture::restore() {
  if (files_.saved < 0) return;
  dup2(files_.saved, STDERR_FILENO);
  if (files_.outermost) heldStandardError = -1;
  files_.outermost = false;
}

StandardErrorCapture::StandardErrorCapture() {
  files_.saved = dup(STDERR_FILENO);
  files_.capture = memfd_create("stderr", MFD_CLOEXEC);
  if (files_.saved < 0 || files_.capture < 0) return;
  dup2(files_.capture, STDERR_FILENO);
  files_.outermost = heldStandardError < 0;
  if (files_.outermost) heldStandardError = files_.saved;
}

StandardErrorCapture::~StandardErrorCapture() {
  restore();
  if (files_.saved >= 0) close(files_.saved);
  if (files_.capture >= 0) close(files_.capture);
}

std::string StandardErrorCapture::firstLine() const {
  char text[256] = {};
  if (files_.capture < 0 || pread(files_.capture, text, sizeof text - 1, 0) <= 0) return {};
  std::string line = text;
  return line.substr(0, line.find('\n'));
}

void StandardErrorCapture::release() {
  restore();
  if (files_.capture < 0) return;
  char text[4096];
  for (off_t at = 0;;) {
    const ssize_t got = pread(files_.capture, text, sizeof text, at);
    if (got <= 0 || write(STDERR_FILENO, text, static_cast<size_t>(got)) != got) break;
    at += got;
  }
}

void endStandardErrorCapture() {
  if (heldStandardError >= 0) dup2(heldStandardError, STDERR_FILENO);
}

void writeToStandardError(const char* text) { (void)!write(STDERR_FILENO, text, std::strlen(text)); }
