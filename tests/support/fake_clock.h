#pragma once
// A host clock for tests: time stands still until a test moves it on or a host sleeps, and a
// sleep takes no real time.

#include <chrono>

#include "hosts/host_clock.h"

namespace qa98::test {

class FakeClock final : public host::HostClock {
 public:
  TimePoint now() override { return now_; }
  void sleepUntil(TimePoint moment) override {
    if (moment > now_) {
      slept_ += moment - now_;
      now_ = moment;
    }
  }
  void advance(std::chrono::nanoseconds duration) { now_ += duration; }
  // All the time hosts have slept on this clock.
  std::chrono::nanoseconds slept() const { return slept_; }

 private:
  TimePoint now_{std::chrono::seconds(1000)};
  std::chrono::nanoseconds slept_{0};
};

}  // namespace qa98::test
