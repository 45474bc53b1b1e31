// OpenLibrary on Windows: the library from libs\ beside the program, taken
// only where nobody but you, the Administrators and SYSTEM could have put
// it or could change it, judged from its bytes, and loaded by its full path.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/libraries/guarded_load_windows.h"
#include "platform/libraries/library.h"
#include "platform/libraries/library_header.h"
#include "platform/libraries/module_check_windows.h"
#include "platform/windows_api.h"

namespace {

// Start-up hooks run before the program's static objects are made, so the
// record of the search is made on first use.
LibrarySearch& lastSearch() {
  static LibrarySearch search;
  return search;
}

// The most a library file may hold; the library is about a megabyte.
constexpr LONGLONG largestLibrary = 256LL << 20;

std::string utf8Of(const std::wstring& text) {
  if (text.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string result(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length, nullptr,
                      nullptr);
  return result;
}

std::wstring wideOf(const char* text) {
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
  if (length <= 0) return {};
  std::wstring result(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, result.data(), length);
  result.pop_back();
  return result;
}

// The system's words for error `code`, without the closing full stop.
std::string systemWords(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string words = length > 0 ? utf8Of(std::wstring(text, length)) : "error " + std::to_string(code);
  if (text != nullptr) LocalFree(text);
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.' || words.back() == ' '))
    words.pop_back();
  return words;
}

// Only a plain file name: a path, a drive or a stream could lead out of
// the library folder.
bool isPlainFileName(const char* name) {
  return name != nullptr && name[0] != '\0' && std::strpbrk(name, "/\\:") == nullptr &&
         std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// The program's own file, as the system loaded it.
std::wstring programFile() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) return path.substr(0, length);
    path.resize(path.size() * 2);
  }
}

// The end of the root of a full path: of "C:\", "\\server\share\" and
// their "\\?\" forms.
std::size_t rootLength(const std::wstring& path) {
  std::size_t at = path.rfind(L"\\\\?\\", 0) == 0 ? 4 : 0;
  const bool unc = at == 0 ? path.rfind(L"\\\\", 0) == 0 : path.compare(at, 4, L"UNC\\") == 0;
  if (!unc) return std::min(path.size(), at + 3);
  at = at == 0 ? 2 : at + 4;
  for (int separators = 0; at < path.size() && separators < 2; ++at) separators += path[at] == L'\\';
  return at;
}

// The folder's root, then each folder below it down to the folder itself.
std::vector<std::wstring> foldersFromTheRoot(const std::wstring& folder) {
  const std::size_t root = rootLength(folder);
  std::vector<std::wstring> folders = {folder.substr(0, root)};
  for (std::size_t at = root; at < folder.size(); ++at)
    if (folder[at] == L'\\' && at > root) folders.push_back(folder.substr(0, at));
  if (folder.size() > root) folders.push_back(folder);
  return folders;
}

// A handle that closes itself.
struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

Handle handleOf(HANDLE handle) { return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle); }

enum class Found { nothing, refused, opened };

Found refuse(const std::wstring& path, const std::string& reason) {
  lastSearch().path = utf8Of(path);
  lastSearch().reason = reason;
  return Found::refused;
}

Found refuseForError(const std::wstring& path, DWORD error) {
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Found::nothing;
  if (error == ERROR_TOO_MANY_OPEN_FILES || error == ERROR_NOT_ENOUGH_MEMORY) return refuse(L"", systemWords(error));
  return refuse(path, systemWords(error));
}

// The well-known accounts whose files the program trusts besides the
// user's own: the Administrators, SYSTEM, and TrustedInstaller, which owns
// and may change Windows' own folders (Program Files among them).
constexpr const wchar_t* trustedAccounts[] = {
    L"S-1-5-32-544",
    L"S-1-5-18",
    L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",
};

bool isTrusted(PSID account) {
  static const std::vector<std::vector<unsigned char>> trusted = [] {
    std::vector<std::vector<unsigned char>> sids;
    for (const wchar_t* text : trustedAccounts) {
      PSID sid = nullptr;
      if (!ConvertStringSidToSidW(text, &sid)) continue;
      const auto bytes = static_cast<const unsigned char*>(sid);
      sids.emplace_back(bytes, bytes + GetLengthSid(sid));
      LocalFree(sid);
    }
    HANDLE token = nullptr;
    alignas(TOKEN_USER) unsigned char user[SECURITY_MAX_SID_SIZE + sizeof(TOKEN_USER)];
    DWORD length = 0;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
      if (GetTokenInformation(token, TokenUser, user, sizeof user, &length)) {
        const auto sid = static_cast<const unsigned char*>(reinterpret_cast<TOKEN_USER*>(user)->User.Sid);
        sids.emplace_back(sid, sid + GetLengthSid(reinterpret_cast<TOKEN_USER*>(user)->User.Sid));
      }
      CloseHandle(token);
    }
    return sids;
  }();
  for (const std::vector<unsigned char>& sid : trusted)
    if (EqualSid(account, const_cast<unsigned char*>(sid.data()))) return true;
  return false;
}

// An account by name, as the user knows it, or by its SID.
std::string accountName(PSID account) {
  wchar_t name[256], domain[256];
  DWORD nameLength = 256, domainLength = 256;
  SID_NAME_USE use;
  if (LookupAccountSidW(nullptr, account, name, &nameLength, domain, &domainLength, &use))
    return utf8Of(domainLength > 0 ? std::wstring(domain) + L"\\" + name : std::wstring(name));
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(account, &text)) return "an unknown account";
  std::string result = utf8Of(text);
  LocalFree(text);
  return result;
}

// The rights that let whoever holds them change a library file, or replace
// what a folder holds. Adding new entries to a folder is not among them:
// what we own in it stays ours (as in a sticky folder on Linux), and an
// entry someone else adds is not owned by a trusted account. Users may add
// folders to C:\, for one.
constexpr ACCESS_MASK fileWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE | WRITE_DAC | WRITE_OWNER;
constexpr ACCESS_MASK folderWriteRights = FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER;

// Why the file or folder open in `handle` cannot be trusted, or empty when
// it can: it must be owned by you, the Administrators, SYSTEM or
// TrustedInstaller, and no other account may change it.
std::string distrust(HANDLE handle, bool isFolder) {
  PSID owner = nullptr;
  PACL access = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD error = GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                      &owner, nullptr, &access, nullptr, &descriptor);
  if (error != ERROR_SUCCESS) return "its access list cannot be read: " + systemWords(error);
  const std::unique_ptr<void, decltype(&LocalFree)> keep(descriptor, &LocalFree);
  if (owner == nullptr || !isTrusted(owner))
    return "not owned by you, the Administrators or SYSTEM (owned by " +
           (owner != nullptr ? accountName(owner) : std::string("nobody")) + ")";
  if (access == nullptr) return "writable by others (it has no access list)";

  GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
  const ACCESS_MASK writeRights = isFolder ? folderWriteRights : fileWriteRights;
  for (DWORD i = 0; i < access->AceCount; ++i) {
    ACE_HEADER* entry = nullptr;
    if (!GetAce(access, i, reinterpret_cast<void**>(&entry))) continue;
    // An entry only for what is made in the folder does not apply to it;
    // entries that deny rights are not counted on.
    if ((entry->AceFlags & INHERIT_ONLY_ACE) != 0) continue;
    if (entry->AceType == ACCESS_ALLOWED_OBJECT_ACE_TYPE || entry->AceType == ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE)
      return "its access list grants rights by object type, which is not read here";
    if (entry->AceType != ACCESS_ALLOWED_ACE_TYPE && entry->AceType != ACCESS_ALLOWED_CALLBACK_ACE_TYPE) continue;
    auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(entry);
    ACCESS_MASK rights = allowed->Mask;
    MapGenericMask(&rights, &mapping);
    const PSID account = &allowed->SidStart;
    if ((rights & writeRights) != 0 && !isTrusted(account) && !EqualSid(account, owner))
      return "writable by others (" + accountName(account) + ")";
  }
  return {};
}

bool isLink(HANDLE handle) {
  FILE_ATTRIBUTE_TAG_INFO tag = {};
  return GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
         (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         (tag.ReparseTag == IO_REPARSE_TAG_SYMLINK || tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT);
}

// Opens each folder of `folder` from its root down, never through a link,
// checking each as it goes; `held` keeps them open, so that none can be
// renamed or removed until the library is loaded.
Found openTrustedFolders(const std::wstring& folder, std::vector<Handle>& held) {
  for (const std::wstring& step : foldersFromTheRoot(folder)) {
    Handle handle = handleOf(CreateFileW(step.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle) return refuseForError(step, GetLastError());
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handle.get(), &information)) return refuseForError(step, GetLastError());
    if (isLink(handle.get())) return refuse(step, "a symbolic link");
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return refuse(step, "not a folder");
    const std::string why = distrust(handle.get(), true);
    if (!why.empty()) return refuse(step, why);
    held.push_back(std::move(handle));
  }
  return Found::opened;
}

// Why the open library file cannot be a library by its bytes; empty when
// it may be loaded.
std::string moduleProblem(HANDLE file) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) return systemWords(GetLastError());
  if (size.QuadPart > largestLibrary) return "not a complete DLL of this machine (it is too large)";
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size.QuadPart));
  DWORD got = 0;
  for (std::size_t at = 0; at < bytes.size(); at += got)
    if (!ReadFile(file, bytes.data() + at, static_cast<DWORD>(bytes.size() - at), &got, nullptr) || got == 0)
      return "cannot be read: " + systemWords(GetLastError());
  switch (judgeModule(bytes.data(), bytes.size(), PLATFORM_LIBRARY_ENTRY_POINT)) {
    case ModuleVerdict::library: return {};
    case ModuleVerdict::notADll: return "not a complete DLL of this machine (x86-64)";
    case ModuleVerdict::notAFunction: return "its entry point " PLATFORM_LIBRARY_ENTRY_POINT " is not a function";
    case ModuleVerdict::noEntryPoint: break;
  }
  return "has no entry point " PLATFORM_LIBRARY_ENTRY_POINT;
}

// The library file in `folder`, open in `file` and judged, its folders in
// `held`: nothing when there is none, refused when there is an entry of
// that name that cannot be trusted or cannot be a library.
Found openTrustedFile(const std::wstring& folder, const std::wstring& name, Handle& file, std::vector<Handle>& held) {
  const Found reached = openTrustedFolders(folder, held);
  if (reached != Found::opened) return reached;
  const std::wstring path = folder + L"\\" + name;
  // Shared for reading alone: nobody can change or replace the file while
  // it is judged and loaded.
  file = handleOf(CreateFileW(path.c_str(), GENERIC_READ | READ_CONTROL, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return refuseForError(path, GetLastError());
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(file.get(), &information)) return refuseForError(path, GetLastError());
  if (isLink(file.get())) return refuse(path, "a symbolic link");
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || GetFileType(file.get()) != FILE_TYPE_DISK)
    return refuse(path, "not a regular file");
  std::string why = distrust(file.get(), false);
  if (why.empty()) why = moduleProblem(file.get());
  if (!why.empty()) return refuse(path, why);
  lastSearch().path = utf8Of(path);
  return Found::opened;
}

// The line for a caller that words none: the file and what happened.
std::string pathAndReason(const LibrarySearch& search, const std::string& reason) {
  return search.path + ": " + reason + "\n";
}

Library* loadLibrary(const std::wstring& path, const char* name, int version, UnusableLibraryLine lineFor) {
  const UnusableLibraryLine line = lineFor != nullptr ? lineFor : pathAndReason;
  const GuardedDllLoad load = loadGuardedDll(path, name, version,
                                             [line](const std::string& what) { return line(lastSearch(), what); });
  if (!load.problem.empty()) return refuse(path, load.problem), nullptr;
  return new Library{load.header, load.module};
}

}  // namespace

Library* OpenLibrary(const char* name, int version, UnusableLibraryLine lineFor) {
  lastSearch() = {};
  const std::wstring wideName = isPlainFileName(name) ? wideOf(name) : std::wstring();
  if (wideName.empty()) {
    lastSearch().reason = "not a plain file name";
    return nullptr;
  }
  const std::wstring executable = programFile();
  const std::size_t separator = executable.rfind(L'\\');
  if (separator == std::wstring::npos) return nullptr;
  const std::wstring folder = executable.substr(0, separator) + L"\\libs";
  lastSearch().folders = lastSearch().folder = utf8Of(folder);

  Handle file;
  std::vector<Handle> held;
  const Found found = openTrustedFile(folder, wideName, file, held);
  if (found == Found::opened) return loadLibrary(folder + L"\\" + wideName, name, version, lineFor);
  if (found == Found::nothing) {
    lastSearch().emptyFolders.push_back(lastSearch().folder);
    lastSearch().folder.clear();
  }
  return nullptr;
}

void CloseLibrary(Library* library) {
  // A library linked into the program was not opened here.
  if (library == nullptr || library->moduleHandle == nullptr) return;
  FreeLibrary(static_cast<HMODULE>(library->moduleHandle));
  delete library;
}

// The module stays loaded: one the binding refused may have code of its
// own still running (a thread its DllMain started).
void ForgetLibrary(Library* library) { delete library; }

const LibrarySearch& lastLibrarySearch() { return lastSearch(); }
