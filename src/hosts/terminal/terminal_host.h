#pragma once
// The host in the terminal qa98 was started from: the real-time core (real_time/) serving the
// terminal (terminal_adapter.h). SIGINT, SIGTERM, SIGHUP and SIGQUIT end the run through the
// program's own screen restore, as Ctrl-C and Ctrl-\ do.

#include <memory>
#include <string>

#include "hosts/host_clock.h"
#include "hosts/host_context.h"
#include "hosts/real_time/real_time_host.h"
#include "hosts/signal_flag.h"
#include "hosts/terminal/terminal_adapter.h"
#include "hosts/terminal/terminal_device.h"
#include "machine/host.h"

namespace qa98::host {

class TerminalHost final : public pc98::Host {
 public:
  // `clock` must wake its sleeps for the terminal's input (standardInputClock for the real one).
  TerminalHost(const HostContext& context, std::unique_ptr<TerminalDevice> terminal,
               ColourDepth depth, HostClock& clock);

  void waitForKey(pc98::Machine& machine) override { core_.waitForKey(machine); }
  void onTimeAdvanced(pc98::Machine& machine) override { core_.onTimeAdvanced(machine); }
  bool takePendingBreak(pc98::Machine& machine) override { return core_.takePendingBreak(machine); }

  bool isFastForwarding() const { return core_.isFastForwarding(); }

 private:
  // Before the terminal is taken over, and kept until it is given back.
  SignalFlag interruptSignals_{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  TerminalAdapter adapter_;
  RealTimeHost core_;
};

// The host on the terminal of standard input and output, in 24-bit colour where COLORTERM
// says the terminal has it. Null with a one-line reason in `error` when stdin or stdout is not
// a terminal.
std::unique_ptr<pc98::Host> makeTerminalHost(const HostContext& context, std::string& error);

}  // namespace qa98::host
