/*
 * Supplies the real clock as one process-wide instance: now reads the steady clock, and sleepUntil
 * blocks the calling thread until the moment.
 */
#include "hosts/host_clock.h"

#include <thread>

namespace qa98::host {

namespace {

class SystemClock final : public HostClock {
 public:
  TimePoint now() override { return std::chrono::steady_clock::now(); }
  void sleepUntil(TimePoint moment) override { std::this_thread::sleep_until(moment); }
};

}  // namespace

HostClock& systemClock() {
  static SystemClock clock;
  return clock;
}

}  // namespace qa98::host
