/*
 * Sleeps in ppoll on the signal wake descriptor and, when given, an input descriptor, so a signal
 * or input ends the sleep early; it returns without saying why, and callers look again.
 */
#include "hosts/system_clock.h"

#include <poll.h>
#include <unistd.h>

#include <ctime>

#include "hosts/signal_flag.h"

namespace qa98::host {

void SystemClock::sleepUntil(TimePoint moment) {
  timespec timeout{};
  const timespec* limit = nullptr;
  if (moment != kForever) {
    const auto left = moment - now();
    // A moment already past returns at once, without polling.
    if (left <= std::chrono::nanoseconds::zero()) return;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    timeout.tv_sec = static_cast<std::time_t>(seconds.count());
    timeout.tv_nsec = static_cast<long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count());
    limit = &timeout;
  }
  // The signal descriptor always comes first, so index 0's revents alone says whether to drain it.
  pollfd descriptors[2] = {{signalWakeDescriptor(), POLLIN, 0}, {inputDescriptor_, POLLIN, 0}};
  const nfds_t count = inputDescriptor_ >= 0 ? 2 : 1;
  // Interrupted (EINTR) or woken, the caller looks at what came in and sleeps again if it must.
  if (ppoll(descriptors, count, limit, nullptr) > 0 && descriptors[0].revents != 0) {
    drainSignalWakeDescriptor();
  }
}

HostClock& systemClock() {
  static SystemClock clock;
  return clock;
}

HostClock& standardInputClock() {
  static SystemClock clock(STDIN_FILENO);
  return clock;
}

}  // namespace qa98::host
