// The program laid out as it looks for its GL library: the executable, and
// libs/tinygl.library beside it. The preview, the tests and the benchmarks
// lay it out so.
#pragma once

#include <string>

inline constexpr const char* libraryFolderName = "libs";

// folder/libs/tinygl.library.
std::string libraryPathIn(const std::string& folder);

// Copies `module` to libraryPathIn(folder), over whatever is there.
void putLibrary(const std::string& folder, const std::string& module);

// Copies `program` into `folder`, under its own name, and, unless `module`
// is empty, puts that library beside it; the copied program's path.
std::string layOutProgram(const std::string& folder, const std::string& program,
                          const std::string& module);
