/*
 * Paces virtual time against the steady clock through one reference pair, real start and virtual
 * start, which lead sets and moves; sleepUntilCaughtUp sleeps to the due point that pair gives,
 * and keepPace calls both, sleeping only when the lead exceeds kSlack.
 */
#include "platform/host/real_time_pacer.h"

#include <thread>

namespace qa98::host {

std::chrono::nanoseconds RealTimePacer::lead(std::uint64_t virtualNanoseconds,
                                             Clock::time_point now) {
  // Virtual time below the reference also re-anchors, so the unsigned subtraction below never
  // wraps.
  if (!started_ || virtualNanoseconds < virtualStart_) {
    started_ = true;
    realStart_ = now;
    virtualStart_ = virtualNanoseconds;
    return std::chrono::nanoseconds{0};
  }
  const auto due = realStart_ + std::chrono::nanoseconds(virtualNanoseconds - virtualStart_);
  const auto ahead = std::chrono::duration_cast<std::chrono::nanoseconds>(due - now);
  // Due 300 ms before now gives ahead of −300 ms, past the 250 ms limit, so the reference jumps to
  // now instead of racing.
  if (ahead < -kMaximumLag) {
    realStart_ = now;
    virtualStart_ = virtualNanoseconds;
    return std::chrono::nanoseconds{0};
  }
  return ahead;
}

void RealTimePacer::sleepUntilCaughtUp(std::uint64_t virtualNanoseconds) const {
  if (!started_ || virtualNanoseconds < virtualStart_) return;
  std::this_thread::sleep_until(realStart_ +
                                std::chrono::nanoseconds(virtualNanoseconds - virtualStart_));
}

void RealTimePacer::keepPace(std::uint64_t virtualNanoseconds) {
  if (lead(virtualNanoseconds, Clock::now()) > kSlack) sleepUntilCaughtUp(virtualNanoseconds);
}

}  // namespace qa98::host
