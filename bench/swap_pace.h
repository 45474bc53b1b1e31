// The pace of a program's frames from the times of its buffer swaps, as
// pace_log_preload.cpp writes them (nanoseconds on CLOCK_MONOTONIC, one a
// line).
#pragma once

#include <string>
#include <vector>

std::vector<long long> swapTimes(const std::string& log);

struct Pace {
  double framesPerSecond;
  double medianMs, minimumMs, maximumMs, deviationMs;
  double coreShare;
};

// The frames whose swaps fall between `from` and `to`, and the share of a
// core measured over the same time.
Pace paceBetween(const std::vector<long long>& times, long long from, long long to, double coreShare);

long long monotonicNow();
