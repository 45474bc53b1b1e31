/*
 * Puts an in-memory file in the place of descriptor 2, so that what anything in the process writes
 * there is kept and can be read back. The real standard error lives on as a duplicate, which
 * heldStandardError also names so that the free functions reach it without the object. Restoring
 * twice does no harm.
 */
#include "platform/freeglut_glx/error_capture.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

int heldStandardError = -1;  // the real standard error while a capture holds its place

void restore(int saved) {
  if (saved < 0) return;
  dup2(saved, STDERR_FILENO);
  heldStandardError = -1;
}

}  // namespace

StandardErrorCapture::StandardErrorCapture()
    : saved_(dup(STDERR_FILENO)), capture_(memfd_create("stderr", MFD_CLOEXEC)) {
  if (saved_ < 0 || capture_ < 0) return;
  dup2(capture_, STDERR_FILENO);
  heldStandardError = saved_;
}

StandardErrorCapture::~StandardErrorCapture() {
  restore(saved_);
  if (saved_ >= 0) close(saved_);
  if (capture_ >= 0) close(capture_);
}

std::string StandardErrorCapture::firstLine() const {
  char text[256] = {};
  // pread leaves alone the file offset shared with descriptor 2, so later writes still land after
  // the kept text.
  if (capture_ < 0 || pread(capture_, text, sizeof text - 1, 0) <= 0) return {};
  std::string line = text;
  return line.substr(0, line.find('\n'));
}

void StandardErrorCapture::release() {
  // Restored first, or the loop would write the text back into the capture.
  restore(saved_);
  if (capture_ < 0) return;
  char text[4096];
  for (off_t at = 0;;) {
    const ssize_t got = pread(capture_, text, sizeof text, at);
    if (got <= 0 || write(STDERR_FILENO, text, static_cast<size_t>(got)) != got) break;
    at += got;
  }
}

void endStandardErrorCapture() { restore(heldStandardError); }

int realStandardError() { return heldStandardError >= 0 ? heldStandardError : STDERR_FILENO; }
