// Where the platform sets no limit on a process's address space (Windows),
// or the GL is not the process's own (a web page's is the browser's), the
// GL needs no fitting.
#include "platform/policy/address_space_limit.h"

MaybeWindowFailure fitGlToAddressSpaceLimit() { return {}; }
