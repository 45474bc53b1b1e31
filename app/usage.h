// The texts the program prints on standard output.
#pragma once

// The title and the keys, as the demo prints them at start.
void printUsage();
// What --help adds to the usage text.
void printCommandLineHelp();
void printVersion();
