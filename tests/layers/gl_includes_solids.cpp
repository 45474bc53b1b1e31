// The binding may not see the solids above it: this must not compile.
#include "solids/face_state.h"
