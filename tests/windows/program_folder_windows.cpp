#include "tests/windows/program_folder_windows.h"

#include "platform/windows_api.h"

WindowsProgramFolder::WindowsProgramFolder(const std::wstring& name, const char* library) : folder_(name) {
  CopyFileW(buildFile(PLENARA_PROGRAM).c_str(), program().c_str(), FALSE);
  if (library == nullptr) return;
  CreateDirectoryW(libs().c_str(), nullptr);
  CopyFileW(buildFile(library).c_str(), this->library().c_str(), FALSE);
}

void WindowsProgramFolder::writeLibrary(const std::string& bytes) const {
  CreateDirectoryW(libs().c_str(), nullptr);
  writeWholeFile(library(), bytes);
}

std::string noUsableLibraryLine(const WindowsProgramFolder& folder, const std::string& why,
                                const std::wstring& refused) {
  const std::string start = "plenara: no usable tinygl.library (version 50 or later) in " + narrow(folder.libs());
  if (why.empty()) return start + ": nothing there\r\n";
  return start + ": " + narrow(refused.empty() ? folder.library() : refused) + ": " + why + "\r\n";
}
