#pragma once
// The host with a real window: the real-time core (real_time/) serving the SDL window
// (window_adapter.h) on the window's clock (window_clock.h). While the program waits for a key
// the core sleeps in SDL's wait for events, so the CPU stays idle; SIGINT, SIGTERM and SIGHUP
// end the run through the program's own screen restore, as closing the window does.

#include <memory>

#include "hosts/host_context.h"
#include "hosts/real_time/real_time_host.h"
#include "hosts/signal_flag.h"
#include "hosts/window/picture_window.h"
#include "hosts/window/speaker_output.h"
#include "hosts/window/window_adapter.h"
#include "hosts/window/window_clock.h"
#include "machine/host.h"

namespace qa98::host {

class WindowHost final : public pc98::Host {
 public:
  WindowHost(const HostContext& context, std::unique_ptr<PictureWindow> window,
             std::unique_ptr<SpeakerOutput> speakers);

  void waitForKey(pc98::Machine& machine) override { core_.waitForKey(machine); }
  void onTimeAdvanced(pc98::Machine& machine) override { core_.onTimeAdvanced(machine); }
  bool takePendingBreak(pc98::Machine& machine) override { return core_.takePendingBreak(machine); }

 private:
  SignalFlag interruptSignals_{kInterruptSignals};
  WindowAdapter adapter_;
  WindowClock clock_;
  RealTimeHost core_;
};

}  // namespace qa98::host
