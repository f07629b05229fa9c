#pragma once
// Keeps the machine's virtual time in step with real time by sleeping, never by spinning:
// the pace is the same on every computer and the CPU stays idle while the program waits.

#include <chrono>
#include <cstdint>

namespace qa98::host {

class RealTimePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // How far virtual time is ahead of real time at `now`. The first call after construction
  // or restart sets the reference; when the machine has fallen far behind (a slow computer,
  // a debugger) the reference moves up instead, so that it never races to catch up.
  std::chrono::nanoseconds lead(std::uint64_t virtualNanoseconds, Clock::time_point now);
  // Sleeps until real time has caught up with virtual time.
  void sleepUntilCaughtUp(std::uint64_t virtualNanoseconds) const;
  // Both in one: sleeps off a lead of more than a little slack. For hosts that have nothing
  // to do before the sleep; the window host shows its picture in between.
  void keepPace(std::uint64_t virtualNanoseconds);
  // Forgets the reference: after a wait for a key, or a fast-forward, whose real time has no
  // virtual counterpart.
  void restart() { started_ = false; }

 private:
  static constexpr std::chrono::milliseconds kSlack{4};
  static constexpr std::chrono::milliseconds kMaximumLag{250};

  bool started_ = false;
  Clock::time_point realStart_;
  std::uint64_t virtualStart_ = 0;
};

}  // namespace qa98::host
