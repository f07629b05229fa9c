#pragma once
// The host in the terminal qa98 was started from: the 80 × 25 text screen drawn with ANSI
// colours, keys read raw, virtual time paced by real time, at most 60 frames a second.
//
// Keys of the host's own: Tab runs the machine free of real time until the program next waits
// for a key; Ctrl-Z (and SIGTSTP) suspends qa98 with the terminal given back, taken over again
// and drawn anew when it continues; Ctrl-\ (and SIGQUIT), like Ctrl-C, SIGINT, SIGTERM and
// SIGHUP, ends the run through the program's own screen restore.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/automation/key_script_player.h"
#include "hosts/host_clock.h"
#include "hosts/host_context.h"
#include "hosts/real_time_pacer.h"
#include "hosts/signal_flag.h"
#include "hosts/terminal/terminal_device.h"
#include "hosts/terminal/terminal_frame.h"
#include "hosts/terminal/terminal_input.h"
#include "machine/host.h"

namespace qa98::host {

class TerminalHost final : public pc98::Host {
 public:
  // The shortest time between the end of one frame and the start of the next: at most 60
  // frames a second, however long a frame takes to draw.
  static constexpr std::chrono::nanoseconds kFrameInterval{16'666'667};

  TerminalHost(const HostContext& context, std::unique_ptr<TerminalDevice> device,
               ColourDepth depth, HostClock& clock = systemClock());
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  void waitForKey(pc98::Machine& machine) override;
  void onTimeAdvanced(pc98::Machine& machine) override;
  bool takePendingBreak(pc98::Machine& machine) override;

  bool isFastForwarding() const { return fastForward_; }

 private:
  void present(pc98::Machine& machine);
  void passBuzzerOn(pc98::Machine& machine);
  // Signals and what the terminal has sent, waiting up to `timeoutMilliseconds` (-1: until
  // something happens) for input. True when a key (or a break) went into the machine.
  bool serveInput(pc98::Machine& machine, int timeoutMilliseconds);
  bool takeSignals(pc98::Machine& machine);
  bool typeKeys(pc98::Machine& machine, const std::vector<TerminalKey>& keys);
  void typeBreak(pc98::Machine& machine);
  void setFastForward(pc98::Machine& machine, bool on);
  void suspend(pc98::Machine& machine);
  void resume(pc98::Machine& machine);

  std::unique_ptr<TerminalDevice> device_;
  HostClock& clock_;
  bool pacing_;
  SnapshotWriter* snapshots_;
  BuzzerRecording* recording_;
  std::optional<KeyScriptPlayer> script_;
  RealTimePacer pacer_;
  TerminalInput input_;
  TerminalFrame frame_;
  TerminalSize size_;
  bool fastForward_ = false;
  SignalFlag interruptSignals_{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  SignalFlag resizeSignal_{SIGWINCH};
  SignalFlag suspendSignal_{SIGTSTP};
  SignalFlag continueSignal_{SIGCONT};
  std::vector<pc98::BellEvent> bells_;
  std::uint64_t shownGeneration_ = ~std::uint64_t{0};
  HostClock::TimePoint nextFrame_{};
  HostClock::TimePoint nextInput_{};
  HostClock::TimePoint pendingSince_{};
};

// The host on the terminal of standard input and output, in 24-bit colour where COLORTERM
// says the terminal has it. Null with a one-line reason in `error` when stdin or stdout is not
// a terminal.
std::unique_ptr<pc98::Host> makeTerminalHost(const HostContext& context, std::string& error);

}  // namespace qa98::host
