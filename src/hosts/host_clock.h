#pragma once
// Real time as a host sees it: what time it is, and sleeping until a moment. The hosts take it
// as an object so that tests can put a clock of their own in its place and check pacing and
// frame rates without waiting for real time.

#include <chrono>

namespace qa98::host {

class HostClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  virtual ~HostClock() = default;
  virtual TimePoint now() = 0;
  // Returns at `moment` or soon after; at once when it has passed.
  virtual void sleepUntil(TimePoint moment) = 0;
};

// The steady clock of the computer, and a real sleep.
HostClock& systemClock();

}  // namespace qa98::host
