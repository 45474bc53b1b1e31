// What the Windows tests do from outside the program: run it as a user's
// command would, lay out a folder for it, and find the build's files.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct ProgramRun {
  bool finished = false;  // within the time allowed; else it was ended
  unsigned long status = 0;
  std::string out;  // standard output, as written (the C runtime's text mode: CRLF)
  std::string err;
};

// Runs `program` with `arguments` and the environment with `environment`
// (NAME=VALUE) added, standard input on NUL, in the folder `current` (or
// this process's); ends it after `seconds`.
ProgramRun runProgram(const std::wstring& program, const std::vector<std::wstring>& arguments = {},
                      const std::vector<std::wstring>& environment = {}, int seconds = 120,
                      const std::wstring& current = L"");

// A file of the build, named by its path relative to the build folder.
std::wstring buildFile(const char* relative);

// A new empty folder of the user's temporary folder, removed with what it
// holds when the object goes.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::wstring& name);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
};

std::wstring wide(const std::string& text);
std::string narrow(const std::wstring& text);

std::string readWholeFile(const std::wstring& path);
bool writeWholeFile(const std::wstring& path, const std::string& bytes);
// The lines of a text file, without their line ends.
std::vector<std::string> readLines(const std::wstring& path);

// `text` with each line end as the C runtime's text mode writes it.
std::string withWindowsLineEnds(const std::string& text);
