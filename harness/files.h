// Temporary folders that go when the process ends, and whole files read.
#pragma once

#include <string>
#include <vector>

// A fresh folder under TMPDIR (or /tmp), removed with all it holds when the
// process ends; empty when none could be made.
std::string makeTemporaryFolder(const std::string& name);

std::string readFile(const std::string& path);
std::vector<std::string> readLines(const std::string& path);
