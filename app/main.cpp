// Plenara: platonic solids, morphing between a puffed-up and a
// spiky shape while they spin and drift under two lights.
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/startup.h"
#include "app/usage.h"
#include "gl/gl.h"

namespace {

[[noreturn]] void failWindow() {
  const char* reason = tinyglWindowFailureReason();
  std::fprintf(stderr, "plenara: the window could not be opened: %s\n",
               reason != nullptr ? reason : "the GL library gave no reason");
  std::exit(EXIT_FAILURE);
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before the library opened, where the C library hands the
  // start-up hooks the command line; here where it does not.
  answerCommandLine(argc, argv);
  printUsage();
  if (!openDemoWindow()) failWindow();
  prepareDemo();
  glutMainLoop();
  return 0;
}
