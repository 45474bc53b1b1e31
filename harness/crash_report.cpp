/*
 * Adds the preload library to an environment, joined by a colon to an LD_PRELOAD already there or
 * as a new entry.
 */
#include "harness/crash_report.h"

std::vector<std::string> withCrashReport(std::vector<std::string> environment) {
#if defined(__SANITIZE_ADDRESS__)
  return environment;
#else
  for (std::string& setting : environment)
    if (setting.rfind("LD_PRELOAD=", 0) == 0) return setting += ":" CRASH_REPORT_PRELOAD, environment;
  environment.push_back("LD_PRELOAD=" CRASH_REPORT_PRELOAD);
  return environment;
#endif
}
