#include "hosts/window/window_clock.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

#include "hosts/signal_flag.h"

namespace qa98::host {

WindowClock::WindowClock()
    : stopDescriptor_(eventfd(0, EFD_CLOEXEC)), wakeEvent_(SDL_RegisterEvents(1)) {
  if (stopDescriptor_ >= 0 && wakeEvent_ != static_cast<Uint32>(-1)) {
    signalWaker_ = std::thread([this] { wakeForSignals(); });
  }
}

WindowClock::~WindowClock() {
  if (signalWaker_.joinable()) {
    const std::uint64_t one = 1;
    (void)!write(stopDescriptor_, &one, sizeof one);
    signalWaker_.join();
  }
  if (stopDescriptor_ >= 0) close(stopDescriptor_);
}

void WindowClock::sleepUntil(TimePoint moment) {
  if (moment == kForever) {
    SDL_WaitEvent(nullptr);
    return;
  }
  const TimePoint start = now();
  if (moment <= start) return;
  // Rounded up: a sleep that ends a little late is caught up by the pacing, one that ends
  // early would only be slept again.
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(moment - start).count();
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<std::int64_t>(milliseconds, INT_MAX)));
}

void WindowClock::wakeForSignals() {
  pollfd descriptors[2] = {{signalWakeDescriptor(), POLLIN, 0}, {stopDescriptor_, POLLIN, 0}};
  for (;;) {
    if (poll(descriptors, 2, -1) < 0) {
      if (errno == EINTR) continue;  // a signal came to this thread: its descriptor says so
      return;
    }
    if (descriptors[1].revents != 0) return;
    if (descriptors[0].revents != 0) {
      drainSignalWakeDescriptor();
      SDL_Event event{};
      event.type = wakeEvent_;
      SDL_PushEvent(&event);
    }
  }
}

}  // namespace qa98::host
