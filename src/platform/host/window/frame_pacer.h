#pragma once
// Keeps virtual time within a frame of real time. The window host asks how far ahead the
// machine is before it sleeps, so that it can show the picture and queue the sound first.

#include <chrono>
#include <cstdint>

namespace qa98 {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::nanoseconds kFrame{16'666'667};

  // How far virtual time is ahead of real time now. The first call after start or restart
  // sets the reference; when the machine has fallen far behind (a slow computer, a
  // debugger) the reference moves up instead, so that it never races to catch up.
  std::chrono::nanoseconds lead(std::uint64_t virtualNanoseconds, Clock::time_point now);
  // Sleeps until real time has caught up with virtual time.
  void sleepUntilCaughtUp(std::uint64_t virtualNanoseconds) const;
  // Forgets the reference: after a wait for a key, or a fast-forward, whose real time has no
  // virtual counterpart.
  void restart() { started_ = false; }

 private:
  static constexpr std::chrono::milliseconds kMaximumLag{250};

  bool started_ = false;
  Clock::time_point realStart_;
  std::uint64_t virtualStart_ = 0;
};

}  // namespace qa98
