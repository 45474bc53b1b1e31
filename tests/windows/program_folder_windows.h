// A folder laid out as the program expects on Windows: plenara.exe, and
// beside it libs\ with the library a test chooses, in the user's temporary
// folder, whose folders above it only the user and the system may change.
#pragma once

#include <string>

#include "tests/windows/windows_process.h"

class WindowsProgramFolder {
 public:
  // `library` (relative to the build folder) is copied to
  // libs\tinygl.library; null for no libs\ at all.
  explicit WindowsProgramFolder(const std::wstring& name, const char* library = nullptr);

  const std::wstring& root() const { return folder_.path(); }
  std::wstring program() const { return root() + L"\\plenara.exe"; }
  std::wstring libs() const { return root() + L"\\libs"; }
  std::wstring library() const { return libs() + L"\\tinygl.library"; }

  // The library's place, holding `bytes`.
  void writeLibrary(const std::string& bytes) const;

 private:
  TemporaryFolder folder_;
};

// The line the program writes when the library in `folder` is unusable
// because of `why`; for no library there, where `why` is empty, that
// there is nothing there.
std::string noUsableLibraryLine(const WindowsProgramFolder& folder, const std::string& why = "",
                                const std::wstring& refused = L"");
