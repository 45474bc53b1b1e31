// A rare crash seen once leaves a trace: a program run with this
// environment writes a backtrace to standard error when it dies of a fault
// (crash_report_preload.cpp). Not in a sanitizer's build, whose runtime
// reports faults itself and must be the first library loaded.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> withCrashReport(std::vector<std::string> environment);
