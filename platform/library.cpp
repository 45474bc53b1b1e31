#include "platform/library.h"

#include "platform/module_check.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

std::string executableFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !executable.is_absolute()) return {};
  return executable.parent_path().string();
}

// Only a plain file name: a path could lead out of the library folders.
bool isPlainFileName(const char* name) {
  return name != nullptr && name[0] != '\0' && std::strchr(name, '/') == nullptr &&
         std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

bool isRegularFile(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

Library* loadModule(const std::string& path, const char* name, int version) {
  if (!isCompleteSharedObject(path)) return nullptr;
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return nullptr;
  auto entry = reinterpret_cast<LibraryEntryPoint>(
      dlsym(module, PLATFORM_LIBRARY_ENTRY_POINT));
  const LibraryHeader* header = entry != nullptr ? entry() : nullptr;
  if (header == nullptr || header->magic != libraryMagic ||
      header->name == nullptr || std::strcmp(header->name, name) != 0 ||
      header->version < version || header->interface == nullptr) {
    dlclose(module);
    return nullptr;
  }
  return new Library{header, module};
}

}  // namespace

Library* OpenLibrary(const char* name, int version) {
  if (!isPlainFileName(name)) return nullptr;
  std::string folder = executableFolder();
  if (folder.empty()) return nullptr;

  // A file that is there but is no such library ends the search: the
  // installed copy is not a fallback for a broken one beside the program.
  for (const std::string& candidate :
       {folder + "/libs/" + name, folder + "/../lib/plenara/" + name}) {
    if (isRegularFile(candidate)) return loadModule(candidate, name, version);
  }
  return nullptr;
}

void CloseLibrary(Library* library) {
  // A library linked into the program was not opened here.
  if (library == nullptr || library->moduleHandle == nullptr) return;
  dlclose(library->moduleHandle);
  delete library;
}
