// The environment variable `name` set to `value`, or unset for null, on
// every platform the tests run on: Windows' C runtime has no setenv, and an
// empty value unsets a variable there.
#pragma once

#include <cstdlib>

inline void setVariable(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value != nullptr ? value : "");
#else
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
#endif
}
