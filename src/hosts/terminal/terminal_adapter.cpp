/*
 * Connects a TerminalDevice, a TerminalFrame and a TerminalInput to the real-time core's calls.
 * present writes whatever the frame returns. takeInput first handles the pending signals, then
 * reads the available bytes, decodes them into keys and passes them to DeviceInput. pendingSince_
 * is shared by takeInput and nextOwnWork, so the core wakes in time to turn a lone ESC into the
 * ESC key. A suspension, whether by signal or by key, ends in resume, which redraws the screen and
 * reports lost picture and time.
 */
#include "hosts/terminal/terminal_adapter.h"

namespace qa98::host {

TerminalAdapter::TerminalAdapter(std::unique_ptr<TerminalDevice> terminal, ColourDepth depth,
                                 HostClock& clock)
    : terminal_(std::move(terminal)), clock_(clock), frame_(depth) {
  // The signal flags are declared before terminal_, so they exist before the terminal is taken
  // over.
  terminal_->takeOver();
  size_ = terminal_->size();
}

TerminalAdapter::~TerminalAdapter() {
  terminal_->giveBack();
}

bool TerminalAdapter::present(const pc98::Machine& machine) {
  terminal_->write(frame_.render(machine, size_));
  return true;
}

void TerminalAdapter::takeInput(const pc98::Machine& machine, DeviceInput& input) {
  (void)machine;
  // A suspension consumes its own SIGCONT, so the continue check below only fires after a stop
  // from outside.
  if (suspendSignal_.take()) suspend(input);
  if (continueSignal_.take()) resume(input);  // continued after a stop from outside
  if (resizeSignal_.take()) {
    size_ = terminal_->size();
    frame_.redrawAll();
    input.pictureLost();
  }
  const TerminalRead read = terminal_->read();
  if (read.closed) {
    // Nobody can type any more, so the run ends as a break.
    input.endRun();
    return;
  }
  std::vector<TerminalKey> keys;
  if (!read.bytes.empty()) {
    // pendingSince_ is set only when a sequence starts. With ESC at t and '[' at t + 30 ms, the
    // flush is still due at t + 50 ms.
    const bool wasPending = input_.hasPending();
    keys = input_.feed(read.bytes);
    if (!wasPending && input_.hasPending()) pendingSince_ = clock_.now();
  } else if (input_.hasPending() && clock_.now() >= pendingSince_ + kEscapeWait) {
    keys = input_.flushPending();
  }
  typeKeys(keys, input);
}

void TerminalAdapter::playSound(const BuzzerEvents& events, Synchronisation synchronisation) {
  (void)synchronisation;
  // One BEL per call, however many bells the events hold.
  if (!events.bells.empty()) terminal_->write("\a");
}

HostClock::TimePoint TerminalAdapter::nextOwnWork(HostClock::TimePoint now) const {
  (void)now;
  // A lone ESC becomes the ESC key when nothing follows it in time.
  return input_.hasPending() ? pendingSince_ + kEscapeWait : HostClock::kForever;
}

void TerminalAdapter::typeKeys(const std::vector<TerminalKey>& keys, DeviceInput& input) {
  for (const TerminalKey& key : keys) {
    switch (key.kind) {
      case TerminalKey::Kind::character:
        input.key(typedKey(key.code, key.scanCode));
        break;
      case TerminalKey::Kind::consoleBreak:
        input.key(hostAction(KeyAction::consoleBreak));
        break;
      case TerminalKey::Kind::quit:
        // The remaining keys in the batch are still passed on after this.
        input.endRun();
        break;
      case TerminalKey::Kind::fastForward:
        input.key(hostAction(KeyAction::fastForwardToggle));
        break;
      case TerminalKey::Kind::suspend:
        suspend(input);
        break;
    }
  }
}

void TerminalAdapter::suspend(DeviceInput& input) {
  // The user's terminal mode is restored before the stop, so the shell gets the terminal back
  // usable.
  terminal_->giveBack();
  terminal_->stopProcess();
  continueSignal_.take();  // the SIGCONT that woke qa98 up is this one
  resume(input);
}

void TerminalAdapter::resume(DeviceInput& input) {
  terminal_->takeOver();
  size_ = terminal_->size();
  frame_.redrawAll();
  input.pictureLost();
  // The time spent stopped has no virtual counterpart.
  input.timeLost();
}

}  // namespace qa98::host
