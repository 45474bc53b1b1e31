// Runs a program to its end with a time limit and collects what it wrote.
#pragma once

#include <string>
#include <vector>

#include "harness/files.h"

struct ProcessResult {
  bool started = false;
  bool exited = false;  // false: killed by a signal or by the time limit
  int status = -1;
  int signal = 0;
  bool timedOut = false;
  std::string out;
  std::string err;
};

struct ProcessOptions {
  std::vector<std::string> environment;  // NAME=value, added to a clean one
  bool keepDisplay = false;              // pass DISPLAY through
  std::string workingDirectory;
  double timeLimitSeconds = 60.0;
};

ProcessResult runProcess(const std::vector<std::string>& command, const ProcessOptions& options = {});
