// A library loaded first in a child process of its own, so that a damaged
// file (one that makes the dynamic loader fault, a table that points
// nowhere, code that crashes or never returns) ends the child and not the
// program. The child may read files but not make, change or remove any,
// nor open a connection: loading it twice changes nothing outside.
#pragma once

#include <string>

#include "platform/library_header.h"

// Why the module the open file `fd` refers to cannot be loaded and used, or
// empty when it can: the loader's own words, a crash, a hang of more than
// loadProbeSeconds, an entry point that is no function, a header or a table
// outside the module, or what headerProblem says. Empty, too, where the child
// cannot be kept from writing (no seccomp): the library is then loaded as
// before, in the program alone.
std::string problemLoadingInAChild(int fd, const char* name, int version);

inline constexpr int loadProbeSeconds = 15;
