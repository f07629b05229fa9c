#include "platform/host/real_time_pacer.h"

#include <thread>

namespace qa98 {

void RealTimePacer::keepPace(std::uint64_t virtualNanoseconds) {
  const Clock::time_point now = Clock::now();
  if (!started_ || virtualNanoseconds < virtualStart_) {
    started_ = true;
    realStart_ = now;
    virtualStart_ = virtualNanoseconds;
    return;
  }
  const auto virtualElapsed = std::chrono::nanoseconds(virtualNanoseconds - virtualStart_);
  const Clock::time_point due = realStart_ + virtualElapsed;
  if (due > now + kSlack) {
    std::this_thread::sleep_until(due);
  } else if (now - due > kMaxLag) {
    realStart_ = now;
    virtualStart_ = virtualNanoseconds;
  }
}

}  // namespace qa98
