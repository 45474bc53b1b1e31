/*
 * Reads a process's processor time from /proc, and takes two readings around a sleep to get its
 * share of a core.
 */
#include "harness/process_time.h"

#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "harness/files.h"

long cpuTicks(pid_t pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  // The name may itself hold parentheses, so the last one ends it.
  const std::size_t end = stat.rfind(')');
  if (end == std::string::npos) return 0;
  // Fields 14 and 15, utime and stime, after the name in parentheses.
  std::istringstream fields(stat.substr(end + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) ticks += std::stol(field);
  return ticks;
}

double shareOfACoreOver(pid_t pid, double seconds) {
  const long before = cpuTicks(pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
  // At 100 ticks a second, 50 more ticks over 2 seconds give 0.25.
  return static_cast<double>(cpuTicks(pid) - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
}
