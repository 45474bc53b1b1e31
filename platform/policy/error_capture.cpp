#include "platform/policy/error_capture.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The real standard error while captures hold its place: the outermost
// capture's copy of it. A capture inside another keeps the outer one's
// file instead, and gives its words to it.
int heldStandardError = -1;

}  // namespace

void StandardErrorCapture::restore() {
  if (saved_ < 0) return;
  dup2(saved_, STDERR_FILENO);
  if (outermost_) heldStandardError = -1;
  outermost_ = false;
}

StandardErrorCapture::StandardErrorCapture()
    : saved_(dup(STDERR_FILENO)), capture_(memfd_create("stderr", MFD_CLOEXEC)) {
  if (saved_ < 0 || capture_ < 0) return;
  dup2(capture_, STDERR_FILENO);
  outermost_ = heldStandardError < 0;
  if (outermost_) heldStandardError = saved_;
}

StandardErrorCapture::~StandardErrorCapture() {
  restore();
  if (saved_ >= 0) close(saved_);
  if (capture_ >= 0) close(capture_);
}

std::string StandardErrorCapture::firstLine() const {
  char text[256] = {};
  if (capture_ < 0 || pread(capture_, text, sizeof text - 1, 0) <= 0) return {};
  std::string line = text;
  return line.substr(0, line.find('\n'));
}

void StandardErrorCapture::release() {
  restore();
  if (capture_ < 0) return;
  char text[4096];
  for (off_t at = 0;;) {
    const ssize_t got = pread(capture_, text, sizeof text, at);
    if (got <= 0 || write(STDERR_FILENO, text, static_cast<size_t>(got)) != got) break;
    at += got;
  }
}

void endStandardErrorCapture() {
  if (heldStandardError >= 0) dup2(heldStandardError, STDERR_FILENO);
}

