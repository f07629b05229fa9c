#pragma once
// SIGWINCH while a ResizeSignal lives: a terminal that changed its size may have moved or
// dropped what it showed, and the frame draws only the rows that changed, so the host clears
// the terminal and draws every row again.

#include <csignal>

namespace qa98 {

class ResizeSignal {
 public:
  ResizeSignal();
  ~ResizeSignal();
  ResizeSignal(const ResizeSignal&) = delete;
  ResizeSignal& operator=(const ResizeSignal&) = delete;

  // True once for each time the terminal changed its size since the last call.
  static bool takeResize();

 private:
  struct sigaction previous_ {};
};

}  // namespace qa98
