#pragma once
// Keeps the machine's virtual time in step with real time by sleeping, never by spinning:
// the pace is the same on every computer and the CPU stays idle while the program waits.
// The pacer says how far virtual time is ahead and when real time catches up; the host sleeps
// on its clock until then, again after each time the sleep is woken early.

#include <chrono>
#include <cstdint>

#include "hosts/host_clock.h"

namespace qa98::host {

class RealTimePacer {
 public:
  explicit RealTimePacer(HostClock& clock) : clock_(&clock) {}

  // How far virtual time is ahead of real time now. The first call after construction sets
  // the reference; when the machine has fallen far behind (a slow computer, a debugger) the
  // reference moves up instead, so that it never races to catch up.
  std::chrono::nanoseconds lead(std::uint64_t virtualNanoseconds);
  // The real moment at which real time catches up with `virtualNanoseconds`; now when no
  // reference is set yet.
  HostClock::TimePoint dueAt(std::uint64_t virtualNanoseconds) const;
  // Sets the reference to this moment and the machine's virtual time now: after a wait for a
  // key, or a fast-forward, whose real time has no virtual counterpart. The busy wait that
  // follows is then paced in full, its first one included.
  void restartAt(std::uint64_t virtualNanoseconds);

 private:
  static constexpr std::chrono::milliseconds kMaximumLag{250};

  HostClock* clock_;
  bool started_ = false;
  HostClock::TimePoint realStart_;
  std::uint64_t virtualStart_ = 0;
};

}  // namespace qa98::host
