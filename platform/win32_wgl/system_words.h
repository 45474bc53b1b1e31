// Text for the details of a failure: Windows' words for an error code, and
// UTF-8 and UTF-16 one from the other.
#pragma once

#include <string>

#include "platform/windows_api.h"

namespace win32_wgl {

// The system's words for `error` (GetLastError's), without the full stop.
std::string systemWords(DWORD error);
std::wstring utf16Of(const char* utf8);

}  // namespace win32_wgl
