// The command line: the demo takes no arguments, and answers --help and
// --version without its GL library, so that a copied program without its
// libs/ still says what it is.
#pragma once

// Before the GL library opens (a start-up hook of lower priority).
inline constexpr int answerCommandLinePriority = 20;

// With no arguments, returns; otherwise answers them and ends the program:
// 0 for --help or --version written out, 1 when standard output would not
// take them, 2 for anything else.
void answerCommandLine(int argc, char** argv);
