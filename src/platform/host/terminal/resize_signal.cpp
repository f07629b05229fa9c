#include "platform/host/terminal/resize_signal.h"

namespace qa98 {

namespace {

volatile std::sig_atomic_t gResized = 0;

extern "C" void noteResize(int) {
  gResized = 1;
}

}  // namespace

ResizeSignal::ResizeSignal() {
  struct sigaction action {};
  action.sa_handler = noteResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking poll wakes up to redraw at once
  sigaction(SIGWINCH, &action, &previous_);
}

ResizeSignal::~ResizeSignal() {
  sigaction(SIGWINCH, &previous_, nullptr);
}

bool ResizeSignal::takeResize() {
  if (gResized == 0) return false;
  gResized = 0;
  return true;
}

}  // namespace qa98
