#include "hosts/real_time/real_time_host.h"

#include <algorithm>

#include "machine/machine.h"

namespace qa98::host {

// The core as the device sees it while it hands over its input: every key through the key
// path, with the machine of the moment.
class RealTimeHost::Input final : public DeviceInput {
 public:
  Input(RealTimeHost& core, pc98::Machine& machine) : core_(core), machine_(machine) {}

  void key(const HostKey& key) override {
    switch (key.action) {
      case KeyAction::typeKey:
        core_.keys_.type(machine_, key);
        return;
      case KeyAction::consoleBreak:
        core_.keys_.typeBreak(machine_, BreakCause::key);
        return;
      case KeyAction::fastForwardStart:
        core_.fastForward_ = FastForward::whileHeld;
        return;
      case KeyAction::fastForwardEnd:
        core_.endFastForward(machine_);
        return;
      case KeyAction::fastForwardToggle:
        if (core_.isFastForwarding()) {
          core_.endFastForward(machine_);
        } else {
          core_.fastForward_ = FastForward::untilKeyWait;
        }
        return;
      case KeyAction::none:
      case KeyAction::saveScreenshot:
      case KeyAction::toggleFullscreen:
      case KeyAction::toggleSound:
        return;  // the device's own
    }
  }
  void endRun() override { core_.keys_.typeBreak(machine_, BreakCause::outside); }
  void endRunAheadOfKeys() override {
    machine_.clearKeyQueue();
    endRun();
  }
  void timeLost() override { core_.pacer_.restartAt(machine_.virtualNanoseconds()); }
  void pictureLost() override { core_.pictureLost_ = true; }

 private:
  RealTimeHost& core_;
  pc98::Machine& machine_;
};

RealTimeHost::RealTimeHost(RealTimeDevice& device, HostClock& clock, RealTimeSettings settings)
    : device_(device),
      clock_(clock),
      turbo_(settings.turbo),
      scriptEnd_(settings.scriptEnd),
      atKeyWait_(std::move(settings.atKeyWait)),
      recording_(settings.recording),
      keys_(settings.interrupts),
      pacer_(clock),
      lastShared_(clock.now()) {
  if (settings.script) script_.emplace(std::move(*settings.script));
}

void RealTimeHost::onTimeAdvanced(pc98::Machine& machine) {
  const HostClock::TimePoint now = clock_.now();
  if (isSynchronised() && pacer_.lead(machine.virtualNanoseconds()) > kFrame) {
    // The picture and the sound of this moment must be out before the sleep.
    serve(machine, Presentation::immediate);
    sleepOffLead(machine);
    return;
  }
  if (now >= nextServing_) serve(machine, Presentation::atFrameRate);
  shareThreadIfDue();
}

void RealTimeHost::waitForKey(pc98::Machine& machine) {
  if (fastForward_ == FastForward::untilKeyWait) fastForward_ = FastForward::off;
  keys_.startWait();
  serve(machine, Presentation::immediate);
  device_.finishSound();
  if (atKeyWait_) atKeyWait_(machine);
  device_.noteKeyWait(machine);
  // Keys the user typed come first; the script types its next group only when there are none.
  if (!keys_.typedSomething() && script_ &&
      (scriptEnd_ == ScriptEnd::endsTheRun || script_->hasGroupsLeft())) {
    script_->typeNextGroup(machine, keys_);
  }
  while (!keys_.typedSomething()) {
    clock_.sleepUntil(device_.nextOwnWork(clock_.now()));
    takeInput(machine);
    // What came in may have changed the picture (a resized terminal).
    presentIfChanged(machine);
  }
  lastShared_ = clock_.now();
  // The wait's real time has no virtual counterpart: the next busy wait is paced in full.
  pacer_.restartAt(machine.virtualNanoseconds());
}

bool RealTimeHost::takePendingBreak(pc98::Machine& machine) {
  if (keys_.takeInterrupt(machine)) return true;
  // Keys typed meanwhile go into the queue, Ctrl-C among them, which the machine takes at the
  // head of the queue; no picture, no sound, no sleep, and the device is asked only so often.
  const HostClock::TimePoint now = clock_.now();
  if (now < nextInputLook_) return false;
  nextInputLook_ = now + kServingInterval;
  Input input(*this, machine);
  device_.takeInput(machine, input);
  return false;
}

void RealTimeHost::showFinalScreen(pc98::Machine& machine) {
  playSound(machine);
  device_.finishSound();
  presentIfChanged(machine);
}

void RealTimeHost::serve(pc98::Machine& machine, Presentation presentation) {
  const HostClock::TimePoint now = clock_.now();
  nextServing_ = now + kServingInterval;
  takeInput(machine);
  playSound(machine);
  if (presentation == Presentation::immediate || pictureLost_ || now >= nextFrame_) {
    presentIfChanged(machine);
  }
}

void RealTimeHost::takeInput(pc98::Machine& machine) {
  keys_.typeInterrupt(machine);
  Input input(*this, machine);
  device_.takeInput(machine, input);
}

void RealTimeHost::playSound(pc98::Machine& machine) {
  takeBuzzerEvents(machine, buzzerEvents_);
  if (recording_ != nullptr) recording_->record(buzzerEvents_);
  device_.playSound(buzzerEvents_,
                    isSynchronised() ? Synchronisation::realTime : Synchronisation::unsynchronised);
}

void RealTimeHost::presentIfChanged(pc98::Machine& machine) {
  const std::uint64_t generation = machine.screenGeneration();
  if (pictureShown_ && !pictureLost_ && generation == shownGeneration_) return;
  pictureShown_ = true;
  pictureLost_ = false;
  shownGeneration_ = generation;
  // The next frame counts from the end of this one: a slow device leaves the program its time.
  if (device_.present(machine)) nextFrame_ = clock_.now() + kFrame;
}

void RealTimeHost::sleepOffLead(pc98::Machine& machine) {
  // Checked again after each wake: what woke it may have started a fast-forward or a break.
  while (isSynchronised()) {
    const HostClock::TimePoint due = pacer_.dueAt(machine.virtualNanoseconds());
    const HostClock::TimePoint now = clock_.now();
    if (now >= due) return;
    clock_.sleepUntil(std::min(due, device_.nextOwnWork(now)));
    lastShared_ = clock_.now();
    // A key typed during the sleep reaches the queue now, a signal ends the run now.
    takeInput(machine);
    if (pictureLost_) presentIfChanged(machine);
  }
}

void RealTimeHost::shareThreadIfDue() {
  if (!device_.sharesThread()) return;
  if (clock_.now() - lastShared_ < kFrame) return;
  device_.shareThread();
  lastShared_ = clock_.now();
}

void RealTimeHost::endFastForward(pc98::Machine& machine) {
  if (fastForward_ == FastForward::off) return;
  fastForward_ = FastForward::off;
  // The free-running stretch has no real-time counterpart: pace again from here.
  pacer_.restartAt(machine.virtualNanoseconds());
}

}  // namespace qa98::host
