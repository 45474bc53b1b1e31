// Judges a DLL from its bytes before the loader maps it: the Windows
// loader runs a DLL's code (its TLS callbacks, DllMain) as it loads it, so
// a file that cannot be a library is refused before that.
#pragma once

#include <cstddef>
#include <cstdint>

// The most sections a module may have; real ones have about a dozen.
inline constexpr int maximumModuleSections = 96;
// The most names an export table is searched through.
inline constexpr std::uint32_t maximumExportNames = 65536;

enum class ModuleVerdict {
  library,          // a DLL of this machine whose export `name` is a function
  notADll,          // no complete PE DLL of this machine
  noEntryPoint,     // such a DLL, without the export `name`
  notAFunction,     // the export is data, or forwarded to another DLL
};

// What the `size` bytes at `file` are, as a library exporting `name`. A
// DLL of this machine is a PE32+ image marked as a DLL, for the machine the
// program itself was built for, whose headers and sections all lie within
// the file. The export is looked up as the loader looks it up, through the
// export table's names, ordinals and addresses; it is a function when its
// address lies in an executable section.
ModuleVerdict judgeModule(const unsigned char* file, std::size_t size, const char* name);

// The machine a DLL must be built for: the program's own (its PE header's).
std::uint16_t thisMachine();
