// A folder laid out as the program expects: the executable, and beside it
// libs/ with the GL library module a test chooses.
#pragma once

#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/program_layout.h"
#include "tests/usage_text.h"

struct ProgramFolder {
  std::string root;
  std::string binary;

  // `module` is copied to libs/tinygl.library; empty for none.
  static ProgramFolder with(const std::string& name, const std::string& module);
  void putLibrary(const std::string& module) const;
  void writeLibraryFile(const std::string& bytes) const;
  std::string libraryPath() const { return libraryPathIn(root); }
};

// Runs the program with the recording module and a GLUT script; the calls
// are logged to `log`.
ProcessResult runRecorded(const ProgramFolder& folder, const std::string& script,
                          const std::string& log);

// The module's bytes cut off halfway through its last loadable segment, as
// a copy interrupted mid-way leaves it: its headers are whole, but the
// loader would map pages past the end of the file.
std::string cutInsideLastLoadableSegment(const std::string& module);

// The line the program writes when it finds no usable library, searching
// `folders` ("A or B"): "nothing there" for each, or, where `why` is given,
// what was wrong in the first (which ends the search).
std::string noUsableLibraryLine(const std::string& folders, const std::string& why = "");
