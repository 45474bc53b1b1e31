/*
 * Prints fixed texts to standard output through stdio. Only the usage text is flushed here; the
 * help and version texts stay buffered until the caller flushes or closes the stream.
 */
#include "app/usage.h"

#include <cstdio>

#include "plenara_identity.h"

void printUsage() {
  // The title is joined to the format string at compile time, so it must be a string literal, and
  // a percent sign in it would be read as a conversion.
  std::printf(PLENARA_TITLE "\n");
  std::printf("Written by the Plenara developers\n\n");
  // These lines are written by hand, so a change to a key or name in solidTable must be repeated
  // here.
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

void printCommandLineHelp() {
  std::fputs("\nUsage: plenara [--help | --version]\n"
             "  -h, --help   show this text and exit\n"
             "  --version    show the version and exit\n"
             "In the window, F11 switches full screen on and off.\n"
             "Exit status:\n"
             "  0   ESC, the window closed, or the main loop ending\n"
             "  1   the window could not be opened or was lost, or this text could not be written\n"
             "      (one line on standard error says why)\n"
             "  2   an unknown option or an argument (the demo takes none)\n"
             "  20  no usable GL library (one line on standard error says why)\n",
             stdout);
}

void printVersion() { std::printf("plenara %s\n", plenaraVersion); }
