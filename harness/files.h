// Temporary folders that go when the process ends, and whole files read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A fresh folder under TMPDIR (or /tmp), removed with all it holds when the
// process ends; empty when none could be made.
std::string makeTemporaryFolder(const std::string& name);
// The same in `base`.
std::string makeTemporaryFolderIn(const std::string& base, const std::string& name);
// The same in the system's shared temporary folder, which every user can
// reach, for a server that runs as another user (TMPDIR may be ours alone).
std::string makeSharedTemporaryFolder(const std::string& name);

std::string readFile(const std::string& path);
// The first file in `folder` whose name starts with `prefix`, or empty.
std::string fileStartingWith(const std::string& folder, const std::string& prefix);
bool isSocket(const std::string& path);

// Writes `size` bytes to `path`, whole or not at all: into a new file
// beside it, which takes the place of `path` once everything is written.
// Empty, or why not in the system's words ("No space left on device").
std::string writeWholeFile(const std::string& path, const void* bytes, std::size_t size);
std::vector<std::string> readLines(const std::string& path);
