// What the libraries below write to standard error while the window is
// being made, kept instead of written: on a failure their words become part
// of the program's one line; once the window is made, what freeglut's own
// connection said is written out as it came.
#pragma once

#include <string>

class StandardErrorCapture {
 public:
  StandardErrorCapture();
  ~StandardErrorCapture();  // standard error back where it was
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

  // The first line kept, without its line end.
  std::string firstLine() const;
  // Standard error back where it was, and everything kept written to it.
  void release();

 private:
  int saved_;
  int capture_;
};

// Standard error back where it was, if a capture holds it: a lost
// connection's one line must reach the user from inside the check too.
void endStandardErrorCapture();

// The descriptor of the real standard error, also while a capture holds
// its place; for a signal handler's one line.
int realStandardError();
