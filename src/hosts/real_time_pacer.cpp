/*
 * Relates virtual nanoseconds to real moments through one reference pair, which lead and restartAt
 * set and dueAt only reads.
 */
#include "hosts/real_time_pacer.h"

namespace qa98::host {

std::chrono::nanoseconds RealTimePacer::lead(std::uint64_t virtualNanoseconds) {
  const HostClock::TimePoint now = clock_->now();
  // A virtual time below the reference sets a new one rather than subtract past zero.
  if (!started_ || virtualNanoseconds < virtualStart_) {
    started_ = true;
    realStart_ = now;
    virtualStart_ = virtualNanoseconds;
    return std::chrono::nanoseconds{0};
  }
  const auto due = realStart_ + std::chrono::nanoseconds(virtualNanoseconds - virtualStart_);
  const auto ahead = std::chrono::duration_cast<std::chrono::nanoseconds>(due - now);
  // Due 300 ms ago gives ahead -300 ms, past the 250 ms lag, so the reference moves to now.
  if (ahead < -kMaximumLag) {
    realStart_ = now;
    virtualStart_ = virtualNanoseconds;
    return std::chrono::nanoseconds{0};
  }
  return ahead;
}

HostClock::TimePoint RealTimePacer::dueAt(std::uint64_t virtualNanoseconds) const {
  if (!started_ || virtualNanoseconds < virtualStart_) return clock_->now();
  return realStart_ + std::chrono::nanoseconds(virtualNanoseconds - virtualStart_);
}

void RealTimePacer::restartAt(std::uint64_t virtualNanoseconds) {
  started_ = true;
  realStart_ = clock_->now();
  virtualStart_ = virtualNanoseconds;
}

}  // namespace qa98::host
