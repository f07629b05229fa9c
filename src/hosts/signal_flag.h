#pragma once
// Signals that a host polls instead of handling them where they strike: while a SignalFlag
// lives, its signals only raise a flag, and the host acts on it at a safe moment. The hosts
// use one for SIGINT, SIGTERM and SIGHUP, which they turn into Ctrl-C for the machine (so the
// run still ends through the program's own screen restore, with its trace and recordings
// complete), and the terminal host one for SIGWINCH, after which it draws every row again.
//
// Every such signal also makes one descriptor readable (signalWakeDescriptor), so that a wait
// in poll on it wakes at once, whether the signal comes in before the wait starts or during it:
// the self-pipe trick, with an eventfd. A blocking call that a signal merely interrupts (EINTR)
// would miss one that comes in just before it, and libstdc++'s sleep_until restarts after one.

#include <csignal>
#include <initializer_list>

#include "hosts/pending_signals.h"

namespace qa98::host {

class SignalFlag final : public PendingSignals {
 public:
  static constexpr int kMaxSignals = 4;

  // Takes over the given signals (at most kMaxSignals); the destructor gives them back.
  explicit SignalFlag(std::initializer_list<int> signals);
  ~SignalFlag();
  SignalFlag(const SignalFlag&) = delete;
  SignalFlag& operator=(const SignalFlag&) = delete;

  // True once for each time one of the signals came in since the last call.
  bool take() override;

 private:
  int signals_[kMaxSignals] = {};
  struct sigaction previous_[kMaxSignals] = {};
  int count_ = 0;
  std::sig_atomic_t lastNoted_ = 0;
};

// The signals that stand for Ctrl-C.
inline constexpr std::initializer_list<int> kInterruptSignals = {SIGINT, SIGTERM, SIGHUP};

// Readable from the moment any flag's signal comes in until it is drained. Whoever waits on it
// drains it when it wakes, before it looks at its flags, so that no signal is missed.
int signalWakeDescriptor();
void drainSignalWakeDescriptor();

}  // namespace qa98::host
