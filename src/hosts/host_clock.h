#pragma once
// Real time as a host sees it: what time it is, and sleeping until a moment. The hosts take it
// as an object so that tests can put a clock of their own in its place and check pacing and
// frame rates without waiting for real time.
//
// A sleep is never the whole of a wait: it ends at once when something comes in that the host
// must look at (a signal, a key, an event of the window or the page), and the host, once it has
// taken it, sleeps again for what remains. So no paced sleep, however long (--speed=0.01, /W9999),
// holds up a signal or a key.

#include <chrono>

namespace qa98::host {

class HostClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  // A sleep without an end of its own: it lasts until something comes in.
  static constexpr TimePoint kForever = TimePoint::max();

  virtual ~HostClock() = default;
  virtual TimePoint now() = 0;
  // Returns at `moment` or soon after, at once when it has passed, and early when something
  // came in for the host (see above; each clock says what wakes it).
  virtual void sleepUntil(TimePoint moment) = 0;
};

}  // namespace qa98::host
