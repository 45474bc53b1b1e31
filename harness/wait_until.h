#pragma once

#include <chrono>
#include <thread>

// Sleeps in small steps until `condition` holds or `seconds` have passed;
// true when it held.
template <typename Condition>
bool waitUntil(Condition condition, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
