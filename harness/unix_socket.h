// Unix stream sockets for the harness's servers of its own: one listening
// at a path, and a connection to one.
#pragma once

#include <string>

// A socket listening at `path`, or -1.
int listenAtPath(const std::string& path);
// A connection to the socket at `path`, or -1.
int connectToPath(const std::string& path);
