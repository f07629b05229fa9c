#pragma once
// A host clock for tests: time stands still until a test moves it on or a host sleeps, and a
// sleep takes no real time. Something from outside (a signal, a key) can be made to come in
// during a sleep: the sleep then ends there, woken, as a real clock's does.

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "hosts/host_clock.h"

namespace qa98::test {

class FakeClock final : public host::HostClock {
 public:
  TimePoint now() override { return now_; }
  void sleepUntil(TimePoint moment) override {
    ++sleeps_;
    if (arrival_ && arrival_->first < moment) {
      moveTo(arrival_->first);
      const std::function<void()> arrive = std::move(arrival_->second);
      arrival_.reset();
      arrive();
      return;
    }
    if (moment == kForever) {
      // Nothing will ever come: a host waiting for it would wait for ever.
      throw std::logic_error("the host sleeps until something comes in, and nothing will");
    }
    moveTo(moment);
  }
  void advance(std::chrono::nanoseconds duration) { now_ += duration; }
  // `arrive` runs `after` from now, during the sleep that reaches that moment, and ends it.
  void arriveAfter(std::chrono::nanoseconds after, std::function<void()> arrive) {
    arrival_.emplace(now_ + after, std::move(arrive));
  }
  // All the time hosts have slept on this clock.
  std::chrono::nanoseconds slept() const { return slept_; }
  // How many sleeps began, woken early or not.
  int sleeps() const { return sleeps_; }

 private:
  void moveTo(TimePoint moment) {
    if (moment > now_) {
      slept_ += moment - now_;
      now_ = moment;
    }
  }

  TimePoint now_{std::chrono::seconds(1000)};
  std::chrono::nanoseconds slept_{0};
  int sleeps_ = 0;
  std::optional<std::pair<TimePoint, std::function<void()>>> arrival_;
};

}  // namespace qa98::test
