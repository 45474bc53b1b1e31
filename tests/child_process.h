// What the tests' child processes start with: a small clean environment,
// the sanitizers' settings passed on, and the test's own additions.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

inline std::vector<std::string> childEnvironment(const std::vector<std::string>& additions) {
  std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=/tmp", "LANG=C"};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
  environment.insert(environment.end(), additions.begin(), additions.end());
  return environment;
}

// In the child after fork: runs `command` (its first word the path) with
// `environment`, or ends with 127.
[[noreturn]] inline void execute(const std::vector<std::string>& command,
                                 const std::vector<std::string>& environment) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}
