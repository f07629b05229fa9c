#pragma once
// Keeps the machine's virtual time in step with real time by sleeping, never by spinning:
// the pace is the same on every computer and the CPU stays idle while the program waits.

#include <chrono>
#include <cstdint>

namespace qa98 {

class RealTimePacer {
 public:
  // Sleeps while virtual time is ahead of real time by more than a little slack. When the
  // machine has fallen far behind (a slow computer, a debugger), the reference moves up
  // instead, so that it never races to catch up.
  void keepPace(std::uint64_t virtualNanoseconds);
  // Forgets the reference: the next keepPace starts a new one. Call after the program has
  // waited for a key, since that real time has no virtual counterpart.
  void restart() { started_ = false; }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kSlack{4};
  static constexpr std::chrono::milliseconds kMaxLag{250};

  bool started_ = false;
  Clock::time_point realStart_;
  std::uint64_t virtualStart_ = 0;
};

}  // namespace qa98
