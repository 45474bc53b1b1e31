// In a web page the libraries below a backend are the browser's, which
// write nothing to the program's standard error: there is nothing to keep.
#include "platform/policy/error_capture.h"

#include <unistd.h>

#include <cstring>

StandardErrorCapture::StandardErrorCapture() = default;
StandardErrorCapture::~StandardErrorCapture() = default;
std::string StandardErrorCapture::firstLine() const { return {}; }
void StandardErrorCapture::release() {}
void StandardErrorCapture::restore() {}
void endStandardErrorCapture() {}
void writeToStandardError(const char* text) { (void)!write(STDERR_FILENO, text, std::strlen(text)); }
