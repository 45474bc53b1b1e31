// What the X library writes to standard error while the backend connects
// for its check of the display, kept instead of written: on a refused
// connection its words become part of the program's one line; on a
// connection made, they are written out as they came.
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
