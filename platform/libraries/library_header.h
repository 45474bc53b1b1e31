// The checks of a library's header, wherever the library comes from: a
// module in the program's folders, or one linked into the program.
#pragma once

#include <string>

#include "platform/libraries/library.h"

// Why the header cannot serve as library `name` of version `version` or
// later, or empty when it can.
std::string headerProblem(const LibraryHeader* header, const char* name, int version);
