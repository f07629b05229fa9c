#pragma once
// Signals that a host polls instead of handling them where they strike: while a SignalFlag
// lives, its signals only raise a flag, and the host acts on it at a safe moment. The hosts
// use one for SIGINT, SIGTERM and SIGHUP, which they turn into Ctrl-C for the machine (so the
// run still ends through the program's own screen restore, with its trace and recordings
// complete), and the terminal host one for SIGWINCH, after which it draws every row again.

#include <csignal>
#include <initializer_list>

namespace qa98::host {

class SignalFlag {
 public:
  static constexpr int kMaxSignals = 4;

  // Takes over the given signals (at most kMaxSignals); the destructor gives them back.
  explicit SignalFlag(std::initializer_list<int> signals);
  ~SignalFlag();
  SignalFlag(const SignalFlag&) = delete;
  SignalFlag& operator=(const SignalFlag&) = delete;

  // True once for each time one of the signals came in since the last call.
  bool take();

 private:
  int signals_[kMaxSignals] = {};
  struct sigaction previous_[kMaxSignals] = {};
  int count_ = 0;
  std::sig_atomic_t lastNoted_ = 0;
};

// The signals that stand for Ctrl-C.
inline constexpr std::initializer_list<int> kInterruptSignals = {SIGINT, SIGTERM, SIGHUP};

}  // namespace qa98::host
