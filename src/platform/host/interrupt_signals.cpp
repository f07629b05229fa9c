/*
 * Swaps in a handler for three signals that only sets a shared flag, keeping the previous actions
 * to put back on destruction; takeInterrupt reads and clears that flag.
 */
#include "platform/host/interrupt_signals.h"

namespace qa98 {

namespace {

// volatile sig_atomic_t is the type a handler may write and the main flow read.
volatile std::sig_atomic_t gInterrupted = 0;

extern "C" void noteInterrupt(int) {
  gInterrupted = 1;
}

void install(int signal, struct sigaction& previous) {
  struct sigaction action {};
  action.sa_handler = noteInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking poll wakes up to notice the flag
  sigaction(signal, &action, &previous);
}

}  // namespace

InterruptSignals::InterruptSignals() {
  install(SIGINT, previousInterrupt_);
  install(SIGTERM, previousTerminate_);
  install(SIGHUP, previousHangUp_);
}

InterruptSignals::~InterruptSignals() {
  sigaction(SIGINT, &previousInterrupt_, nullptr);
  sigaction(SIGTERM, &previousTerminate_, nullptr);
  sigaction(SIGHUP, &previousHangUp_, nullptr);
}

bool InterruptSignals::takeInterrupt() {
  // Several signals before one call still yield a single true.
  if (gInterrupted == 0) return false;
  gInterrupted = 0;
  return true;
}

}  // namespace qa98
