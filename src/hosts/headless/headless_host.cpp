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
      pacer_(clock),
      snapshots_(snapshots),
      recording_(recording) {}

HeadlessHost::HeadlessHost(const HostContext& context)
    : HeadlessHost(context.options.keys.value_or(KeyScript{}), pacingFor(context.options),
                   context.snapshots, context.recording) {}

void HeadlessHost::waitForKey(pc98::Machine& machine) {
  if (snapshots_ != nullptr) snapshots_->writeReportingFirstFailure(machine);
  if (interruptSignals_.take()) {
    machine.traceHostEvent("break");
    machine.typeBreak();
    return;
  }
  script_.typeNextGroup(machine);
  pacer_.restartAt(machine.virtualNanoseconds());
}

bool HeadlessHost::takePendingBreak(pc98::Machine& machine) {
  if (!interruptSignals_.take()) return false;
  machine.traceHostEvent("break");
  return true;
}

void HeadlessHost::onTimeAdvanced(pc98::Machine& machine) {
  if (interruptSignals_.take()) {
    machine.traceHostEvent("break");
    machine.typeBreak();
  }
  if (recording_ != nullptr) {
    recording_->recordFrom(machine);
  } else {
    // Nobody listens to the buzzer here; its record must not grow for the whole run.
    machine.dropBuzzerEvents();
  }
  if (pacing_ == Pacing::realTime) pacer_.keepPace(machine.virtualNanoseconds());
}

}  // namespace qa98::host
