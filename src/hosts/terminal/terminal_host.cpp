#include "hosts/terminal/terminal_host.h"

#include <algorithm>
#include <cstdlib>

#include "hosts/audio/buzzer_recording.h"
#include "hosts/automation/snapshot_writer.h"
#include "machine/machine.h"

namespace qa98::host {

namespace {

// How long a lone ESC byte waits for the rest of a cursor key's sequence.
constexpr std::chrono::milliseconds kEscapeWait{50};
// How often the terminal is read while the program runs.
constexpr std::chrono::milliseconds kInputInterval{10};
// A wait for a key wakes up this often to look at the signals, in case one came in just
// before the wait began.
constexpr int kLongestBlockMilliseconds = 500;

int millisecondsUntil(HostClock::TimePoint moment, HostClock::TimePoint now) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(moment - now);
  return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

}  // namespace

TerminalHost::TerminalHost(const HostContext& context, std::unique_ptr<TerminalDevice> device,
                           ColourDepth depth, HostClock& clock)
    : device_(std::move(device)),
      clock_(clock),
      pacing_(!context.options.turbo),
      snapshots_(context.snapshots),
      recording_(context.recording),
      pacer_(clock),
      frame_(depth),
      size_(device_->size()) {
  if (context.options.keys) script_.emplace(*context.options.keys);
}

TerminalHost::~TerminalHost() {
  device_->giveBack();
}

void TerminalHost::waitForKey(pc98::Machine& machine) {
  setFastForward(machine, false);
  present(machine);
  if (snapshots_ != nullptr) snapshots_->writeReportingFirstFailure(machine);
  // Keys the user typed come first; a script types its next group only when there are none.
  bool typed = serveInput(machine, 0);
  if (!typed && script_) {
    script_->typeNextGroup(machine);
    typed = true;
  }
  while (!typed) typed = serveInput(machine, -1);
  pacer_.restartAt(machine.virtualNanoseconds());
}

void TerminalHost::onTimeAdvanced(pc98::Machine& machine) {
  passBuzzerOn(machine);
  if (clock_.now() >= nextInput_) {
    nextInput_ = clock_.now() + kInputInterval;
    serveInput(machine, 0);
  }
  if (clock_.now() >= nextFrame_ && machine.screenGeneration() != shownGeneration_) {
    present(machine);
  }
  if (pacing_ && !fastForward_) pacer_.keepPace(machine.virtualNanoseconds());
}

bool TerminalHost::takePendingBreak(pc98::Machine& machine) {
  if (interruptSignals_.take()) {
    machine.traceHostEvent("break");
    return true;
  }
  // Keys typed meanwhile go into the queue, Ctrl-C among them, which the machine takes at the
  // head of the queue; no frame is drawn here and the terminal is asked only so often.
  if (clock_.now() < nextInput_) return false;
  nextInput_ = clock_.now() + kInputInterval;
  const TerminalRead read = device_->read(0);
  if (read.closed) {
    machine.traceHostEvent("break");
    return true;
  }
  if (!read.bytes.empty()) {
    const bool wasPending = input_.hasPending();
    const std::vector<TerminalKey> keys = input_.feed(read.bytes);
    if (!wasPending && input_.hasPending()) pendingSince_ = clock_.now();
    typeKeys(machine, keys);
  }
  return false;
}

void TerminalHost::present(pc98::Machine& machine) {
  shownGeneration_ = machine.screenGeneration();
  device_->write(frame_.render(machine, size_));
  // The deadline counts from the end of the frame: a slow frame leaves the program its time.
  nextFrame_ = clock_.now() + kFrameInterval;
}

void TerminalHost::passBuzzerOn(pc98::Machine& machine) {
  if (recording_ != nullptr) {
    // The recording takes the bells too; the terminal stays silent then.
    recording_->recordFrom(machine);
    return;
  }
  // The terminal has no tone for the buzzer's clicks, only its bell.
  machine.takeBells(bells_);
  machine.dropBuzzerEvents();
  if (!bells_.empty()) device_->write("\a");
}

bool TerminalHost::serveInput(pc98::Machine& machine, int timeoutMilliseconds) {
  if (takeSignals(machine)) return true;
  int timeout = timeoutMilliseconds < 0 ? kLongestBlockMilliseconds : timeoutMilliseconds;
  if (input_.hasPending()) {
    // A lone ESC waits a little for the rest of a cursor key's sequence, and no longer.
    timeout = std::min(timeout, millisecondsUntil(pendingSince_ + kEscapeWait, clock_.now()));
  }
  const TerminalRead read = device_->read(timeout);
  if (read.closed) {
    // Nobody can type any more, so the run ends as a break.
    typeBreak(machine);
    return true;
  }
  std::vector<TerminalKey> keys;
  if (!read.bytes.empty()) {
    const bool wasPending = input_.hasPending();
    keys = input_.feed(read.bytes);
    if (!wasPending && input_.hasPending()) pendingSince_ = clock_.now();
  } else if (input_.hasPending() && clock_.now() >= pendingSince_ + kEscapeWait) {
    keys = input_.flushPending();
  }
  const bool typed = typeKeys(machine, keys);
  return takeSignals(machine) || typed;
}

bool TerminalHost::takeSignals(pc98::Machine& machine) {
  if (suspendSignal_.take()) suspend(machine);
  if (continueSignal_.take()) resume(machine);  // continued after a stop from outside
  if (resizeSignal_.take()) {
    size_ = device_->size();
    frame_.redrawAll();
    present(machine);
  }
  if (!interruptSignals_.take()) return false;
  typeBreak(machine);
  return true;
}

bool TerminalHost::typeKeys(pc98::Machine& machine, const std::vector<TerminalKey>& keys) {
  bool typed = false;
  for (const TerminalKey& key : keys) {
    switch (key.kind) {
      case TerminalKey::Kind::character:
        machine.typeKey(key.code, key.scanCode);
        typed = true;
        break;
      case TerminalKey::Kind::consoleBreak:
      case TerminalKey::Kind::quit:
        typeBreak(machine);
        typed = true;
        break;
      case TerminalKey::Kind::fastForward:
        setFastForward(machine, !fastForward_);
        break;
      case TerminalKey::Kind::suspend:
        suspend(machine);
        break;
    }
  }
  return typed;
}

void TerminalHost::typeBreak(pc98::Machine& machine) {
  machine.traceHostEvent("break");
  machine.typeBreak();
}

void TerminalHost::setFastForward(pc98::Machine& machine, bool on) {
  if (fastForward_ && !on) pacer_.restartAt(machine.virtualNanoseconds());
  fastForward_ = on;
}

void TerminalHost::suspend(pc98::Machine& machine) {
  device_->giveBack();
  device_->stopProcess();
  continueSignal_.take();  // the SIGCONT that woke qa98 up is this one
  resume(machine);
}

void TerminalHost::resume(pc98::Machine& machine) {
  device_->takeOver();
  size_ = device_->size();
  frame_.redrawAll();
  present(machine);
  // The time spent stopped has no virtual counterpart.
  pacer_.restartAt(machine.virtualNanoseconds());
}

std::unique_ptr<pc98::Host> makeTerminalHost(const HostContext& context, std::string& error) {
  std::unique_ptr<TerminalDevice> device = openStandardTerminal(error);
  if (!device) return nullptr;
  return std::make_unique<TerminalHost>(context, std::move(device),
                                        colourDepthFromEnvironment(std::getenv("COLORTERM")));
}

}  // namespace qa98::host
