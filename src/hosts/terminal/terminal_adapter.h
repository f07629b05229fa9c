#pragma once
// The terminal as a device of the real-time core: the 80 × 25 text screen drawn with ANSI
// colours (terminal_frame.h), keys read raw (terminal_input.h), the bell for the buzzer's BEL,
// and the terminal's own keys and signals: Tab fast-forwards until the program next waits for
// a key; Ctrl-Z (and SIGTSTP) suspends qa98 with the terminal given back, taken over again and
// drawn anew when it continues (after SIGSTOP too, on SIGCONT); SIGWINCH draws every row again
// at the new size; Ctrl-\ ends the run as a break. It takes the terminal over when it is made,
// once its signals are its own, and gives it back when it goes.

#include <memory>
#include <vector>

#include "hosts/host_clock.h"
#include "hosts/real_time/real_time_device.h"
#include "hosts/signal_flag.h"
#include "hosts/terminal/terminal_device.h"
#include "hosts/terminal/terminal_frame.h"
#include "hosts/terminal/terminal_input.h"

namespace qa98::host {

class TerminalAdapter final : public RealTimeDevice {
 public:
  // How long a lone ESC byte waits for the rest of a cursor key's sequence.
  static constexpr std::chrono::milliseconds kEscapeWait{50};

  // `clock` is the core's: a lone ESC is timed on it.
  TerminalAdapter(std::unique_ptr<TerminalDevice> terminal, ColourDepth depth, HostClock& clock);
  ~TerminalAdapter() override;
  TerminalAdapter(const TerminalAdapter&) = delete;
  TerminalAdapter& operator=(const TerminalAdapter&) = delete;

  bool present(const pc98::Machine& machine) override;
  void takeInput(const pc98::Machine& machine, DeviceInput& input) override;
  // The terminal has no tone for the buzzer's clicks, only its bell.
  void playSound(const BuzzerEvents& events, Synchronisation synchronisation) override;
  HostClock::TimePoint nextOwnWork(HostClock::TimePoint now) const override;

 private:
  void typeKeys(const std::vector<TerminalKey>& keys, DeviceInput& input);
  void suspend(DeviceInput& input);
  void resume(DeviceInput& input);

  SignalFlag resizeSignal_{SIGWINCH};
  SignalFlag suspendSignal_{SIGTSTP};
  SignalFlag continueSignal_{SIGCONT};
  std::unique_ptr<TerminalDevice> terminal_;
  HostClock& clock_;
  TerminalInput input_;
  TerminalFrame frame_;
  TerminalSize size_;
  HostClock::TimePoint pendingSince_{};
};

}  // namespace qa98::host
