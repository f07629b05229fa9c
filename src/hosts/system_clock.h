#pragma once
// The computer's steady clock, for the hosts of the command line. Its sleep is a ppoll on the
// signals' wake descriptor (signal_flag.h) and, where one is given, on the descriptor the host
// reads its keys from: a signal or a key ends the sleep at once, and the host sleeps again for
// what remains once it has taken it.

#include "hosts/host_clock.h"

namespace qa98::host {

class SystemClock final : public HostClock {
 public:
  // `inputDescriptor`: also wake when it has something to read (or has gone); -1 for none.
  explicit SystemClock(int inputDescriptor = -1) : inputDescriptor_(inputDescriptor) {}

  TimePoint now() override { return std::chrono::steady_clock::now(); }
  void sleepUntil(TimePoint moment) override;

 private:
  int inputDescriptor_;
};

// The clock of a host without input of its own: its sleeps wake for a signal.
HostClock& systemClock();
// The clock of a host that reads standard input: its sleeps also wake for a key.
HostClock& standardInputClock();

}  // namespace qa98::host
