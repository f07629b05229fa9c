#pragma once
// The window's real time: the steady clock, and sleeps in SDL_WaitEventTimeout, so that any
// window event (a key, the mouse, closing the window, an expose) ends a sleep at once. An
// interrupt signal does too: SDL's own signal handlers are left out (window_display.h), the
// hosts' SignalFlag notes the signal, and a thread of this clock that waits on the signals'
// wake descriptor turns it into an SDL event of its own. That wakes the wait wherever the
// signal was delivered, and whether it came before the wait began or during it.

#include <SDL.h>

#include <thread>

#include "hosts/host_clock.h"

namespace qa98::host {

class WindowClock final : public HostClock {
 public:
  // SDL's video must be started.
  WindowClock();
  ~WindowClock() override;
  WindowClock(const WindowClock&) = delete;
  WindowClock& operator=(const WindowClock&) = delete;

  TimePoint now() override { return std::chrono::steady_clock::now(); }
  // Leaves the events that woke it in SDL's queue, for the window adapter to take.
  void sleepUntil(TimePoint moment) override;

 private:
  void wakeForSignals();

  int stopDescriptor_;
  Uint32 wakeEvent_;
  std::thread signalWaker_;
};

}  // namespace qa98::host
