#pragma once
// SIGINT, SIGTERM and SIGHUP as the console break: while an InterruptSignals lives, these
// signals only raise a flag that the host turns into Ctrl-C for the machine, so that the run
// still ends through the program's own screen restore, with its trace and recordings complete.

#include <csignal>

namespace qa98 {

class InterruptSignals {
 public:
  InterruptSignals();
  ~InterruptSignals();
  InterruptSignals(const InterruptSignals&) = delete;
  InterruptSignals& operator=(const InterruptSignals&) = delete;

  // True once for each time a signal came in since the last call.
  static bool takeInterrupt();

 private:
  struct sigaction previousInterrupt_ {};
  struct sigaction previousTerminate_ {};
  struct sigaction previousHangUp_ {};
};

}  // namespace qa98
