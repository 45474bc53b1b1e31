// The solids may not see the application above them: this must not compile.
#include "app/selection.h"
