// What a running process has taken of the processor.
#pragma once

#include <sys/types.h>

// User and system time of the process and all its threads, in clock ticks
// (sysconf(_SC_CLK_TCK) a second); 0 once it is gone.
long cpuTicks(pid_t pid);

// The share of one core the process took over `seconds`, which this waits.
double shareOfACoreOver(pid_t pid, double seconds);
