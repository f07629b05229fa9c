#include "hosts/signal_flag.h"

namespace qa98::host {

namespace {

constexpr int kSignalSlots = 65;  // signal numbers 1 to 64 on Linux
volatile std::sig_atomic_t gRaised[kSignalSlots] = {};
// Moves on with every signal noted: a flag whose last look saw the same number has nothing to
// take, which spares the hosts a look at each of their signals on every step of the machine.
volatile std::sig_atomic_t gNoted = 0;

extern "C" void noteSignal(int signal) {
  if (signal > 0 && signal < kSignalSlots) gRaised[signal] = 1;
  gNoted = (gNoted + 1) & 0x3fffffff;  // never past what the type holds
}

}  // namespace

SignalFlag::SignalFlag(std::initializer_list<int> signals) {
  for (const int signal : signals) {
    if (count_ == kMaxSignals || signal <= 0 || signal >= kSignalSlots) break;
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking poll wakes up to notice the flag
    sigaction(signal, &action, &previous_[count_]);
    signals_[count_++] = signal;
  }
}

SignalFlag::~SignalFlag() {
  for (int index = 0; index < count_; ++index) {
    sigaction(signals_[index], &previous_[index], nullptr);
  }
}

bool SignalFlag::take() {
  const std::sig_atomic_t noted = gNoted;
  if (noted == lastNoted_) return false;
  // Read before the look: a signal that comes in during it is looked for again next time.
  lastNoted_ = noted;
  bool raised = false;
  for (int index = 0; index < count_; ++index) {
    if (gRaised[signals_[index]] != 0) {
      gRaised[signals_[index]] = 0;
      raised = true;
    }
  }
  return raised;
}

}  // namespace qa98::host
