// Platform code may not see the binding above it: this must not compile.
#include "gl/binding.h"
