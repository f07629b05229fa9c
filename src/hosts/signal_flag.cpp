#include "hosts/signal_flag.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace qa98::host {

namespace {

constexpr int kSignalSlots = 65;  // signal numbers 1 to 64 on Linux
volatile std::sig_atomic_t gRaised[kSignalSlots] = {};
// Moves on with every signal noted: a flag whose last look saw the same number has nothing to
// take, which spares the hosts a look at each of their signals on every step of the machine.
volatile std::sig_atomic_t gNoted = 0;
// The eventfd of signalWakeDescriptor, made before the first handler is installed.
volatile std::sig_atomic_t gWakeDescriptor = -1;

extern "C" void noteSignal(int signal) {
  const int savedErrno = errno;
  if (signal > 0 && signal < kSignalSlots) gRaised[signal] = 1;
  gNoted = (gNoted + 1) & 0x3fffffff;  // never past what the type holds
  if (gWakeDescriptor >= 0) {
    const std::uint64_t one = 1;
    // A full counter (2^64 - 2 signals) leaves it readable all the same.
    (void)!write(gWakeDescriptor, &one, sizeof one);
  }
  errno = savedErrno;
}

}  // namespace

int signalWakeDescriptor() {
  static const int descriptor = [] {
    const int made = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    gWakeDescriptor = made;
    return made;
  }();
  return descriptor;
}

void drainSignalWakeDescriptor() {
  std::uint64_t count = 0;
  (void)!read(signalWakeDescriptor(), &count, sizeof count);
}

SignalFlag::SignalFlag(std::initializer_list<int> signals) {
  signalWakeDescriptor();  // before any handler can write to it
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
