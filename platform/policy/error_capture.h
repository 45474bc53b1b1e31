// What the libraries below a backend write to standard error while the
// window is being made, kept instead of written: on a failure their words
// are the backend's to use in the program's one line, or to drop; once the
// window is made, they are written out as they came. A capture made while
// another holds gives its words to that one when released.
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
  // A capture that goes without a release drops what it kept.
  void release();

 private:
  void restore();
  struct Files {
    int saved = -1;    // standard error as it was
    int capture = -1;  // what takes its place meanwhile
    bool outermost = false;
  };
  Files files_;
};

// Standard error back where it was, if a capture holds it: a lost
// connection's one line must reach the user from inside the check too.
void endStandardErrorCapture();
// Writes `text` to standard error at once, in one write and without stdio,
// which a signal handler may not use.
void writeToStandardError(const char* text);
