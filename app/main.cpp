// Plenara: the five platonic solids, morphing between a puffed-up and a
// spiky shape while they spin and drift under two lights.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/startup.h"
#include "gl/gl.h"
#include "plenara_identity.h"

namespace {

void printUsage() {
  std::printf(PLENARA_TITLE "\n");
  std::printf("Written by the Plenara developers\n\n");
  std::printf("  [1]    - Tetrahedron\n");
  std::printf("  [2]    - Hexahedron (Cube)\n");
  std::printf("  [3]    - Octahedron\n");
  std::printf("  [4]    - Dodecahedron\n");
  std::printf("  [5]    - Icosahedron\n");
  std::printf("[SPACE]  - Toggle colored faces\n");
  std::printf("[RETURN] - Toggle smooth/flat shading\n");
  std::printf(" [ESC]   - Quit\n");
  // Out before anything else can happen, also when stdout is a pipe.
  std::fflush(stdout);
}

// What --help adds to the usage text.
void printCommandLineHelp() {
  std::fputs("\nUsage: plenara [--help | --version]\n"
             "  -h, --help   show this text and exit\n"
             "  --version    show the version and exit\n"
             "Exit status:\n"
             "  0   ESC, the window closed, or the main loop ending\n"
             "  1   the window could not be opened (one line on standard error says why)\n"
             "  2   an unknown option\n"
             "  20  no usable GL library (one line on standard error says why)\n",
             stdout);
}

bool isHelp(const char* argument) {
  return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

bool isVersion(const char* argument) { return std::strcmp(argument, "--version") == 0; }

// The demo takes no arguments; it answers the few every Linux program is
// asked, before any window or X connection, and refuses the rest.
[[noreturn]] void answerCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (isHelp(argv[i]) || isVersion(argv[i])) continue;
    std::fprintf(stderr, "plenara: unknown option '%s' (try --help)\n", argv[i]);
    std::exit(2);
  }
  if (isHelp(argv[1])) {
    printUsage();
    printCommandLineHelp();
  } else {
    std::printf("plenara %s\n", plenaraVersion);
  }
  std::exit(0);
}

[[noreturn]] void failWindow() {
  const char* reason = tinyglWindowFailureReason();
  std::fprintf(stderr, "plenara: the window could not be opened: %s\n",
               reason != nullptr ? reason : "the GL library gave no reason");
  std::exit(EXIT_FAILURE);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) answerCommandLine(argc, argv);
  printUsage();
  if (!openDemoWindow()) failWindow();
  prepareDemo();
  glutMainLoop();
  return 0;
}
