#include "hosts/headless/headless_host.h"

#include "hosts/audio/buzzer_recording.h"
#include "hosts/automation/snapshot_writer.h"
#include "machine/machine.h"

namespace qa98::host {

namespace {

Pacing pacingFor(const HostOptions& options) {
  // Headless runs are for tests and automation: they only wait for real time when a speed
  // is asked for explicitly.
  return options.speed.has_value() && !options.turbo ? Pacing::realTime : Pacing::turbo;
}

}  // namespace

HeadlessHost::HeadlessHost(KeyScript script, Pacing pacing, SnapshotWriter* snapshots,
                           BuzzerRecording* recording, HostClock& clock)
    : script_(std::move(script)),
      pacing_(pacing),
      clock_(clock),
      pacer_(clock),
      snapshots_(snapshots),
      recording_(recording) {}

HeadlessHost::HeadlessHost(const HostContext& context)
    : HeadlessHost(context.options.keys.value_or(KeyScript{}), pacingFor(context.options),
                   context.snapshots, context.recording) {}

void HeadlessHost::waitForKey(pc98::Machine& machine) {
  if (snapshots_ != nullptr) snapshots_->writeReportingFirstFailure(machine);
  keys_.startWait();
  if (keys_.typeInterrupt(machine)) return;
  script_.typeNextGroup(machine, keys_);
  pacer_.restartAt(machine.virtualNanoseconds());
}

bool HeadlessHost::takePendingBreak(pc98::Machine& machine) {
  return keys_.takeInterrupt(machine);
}

void HeadlessHost::onTimeAdvanced(pc98::Machine& machine) {
  keys_.typeInterrupt(machine);
  if (recording_ != nullptr) {
    recording_->recordFrom(machine);
  } else {
    // Nobody listens to the buzzer here; its record must not grow for the whole run.
    machine.dropBuzzerEvents();
  }
  if (pacing_ == Pacing::realTime) keepPace(machine);
}

void HeadlessHost::keepPace(pc98::Machine& machine) {
  if (keys_.isRunEnding() || pacer_.lead(machine.virtualNanoseconds()) <= kSlack) return;
  const HostClock::TimePoint due = pacer_.dueAt(machine.virtualNanoseconds());
  // A signal wakes the sleep and ends the run at once; anything else sleeps on.
  while (clock_.now() < due) {
    clock_.sleepUntil(due);
    if (keys_.typeInterrupt(machine)) return;
  }
}

}  // namespace qa98::host
