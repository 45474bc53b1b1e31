/*
 * Turns a log of swap times into frame statistics. swapTimes reads the log, and paceBetween takes
 * the swaps inside a span whose ends must be on the log's clock, which monotonicNow reads.
 */
#include "bench/swap_pace.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "harness/statistics.h"

std::vector<long long> swapTimes(const std::string& log) {
  std::vector<long long> times;
  std::ifstream lines(log);
  for (long long time; lines >> time;) times.push_back(time);
  return times;
}

Pace paceBetween(const std::vector<long long>& times, long long from, long long to, double coreShare) {
  std::vector<double> intervals;
  int frames = 0;
  // The first swap of all has no interval and is passed over. The first one inside the span is
  // measured from the swap before it, even if that came before `from`.
  for (std::size_t i = 1; i < times.size(); ++i) {
    if (times[i] < from || times[i] > to) continue;
    ++frames;
    intervals.push_back(static_cast<double>(times[i] - times[i - 1]) / 1e6);
  }
  // 600 frames between times 10 s apart give 60 a second.
  Pace pace = {frames / (static_cast<double>(to - from) / 1e9), median(intervals), 1e9, 0, 0, coreShare};
  double sum = 0;
  for (double interval : intervals) {
    pace.minimumMs = std::min(pace.minimumMs, interval);
    pace.maximumMs = std::max(pace.maximumMs, interval);
    sum += interval;
  }
  const double mean = intervals.empty() ? 0 : sum / static_cast<double>(intervals.size());
  double squares = 0;
  for (double interval : intervals) squares += (interval - mean) * (interval - mean);
  pace.deviationMs = intervals.empty() ? 0 : std::sqrt(squares / static_cast<double>(intervals.size()));
  return pace;
}

long long monotonicNow() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}
