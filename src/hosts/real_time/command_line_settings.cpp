/*
 * Turns the host options and the context's writers into the real-time core's settings; a used-up
 * key script ends the run, and the interrupts are held by pointer.
 */
#include "hosts/real_time/command_line_settings.h"

#include "hosts/automation/snapshot_writer.h"

namespace qa98::host {

RealTimeSettings commandLineSettings(const HostContext& context, PendingSignals& interrupts) {
  RealTimeSettings settings;
  settings.turbo = context.options.turbo;
  settings.script = context.options.keys;
  settings.scriptEnd = ScriptEnd::endsTheRun;
  // No writer, no callback.
  if (SnapshotWriter* snapshots = context.snapshots) {
    settings.atKeyWait = [snapshots](pc98::Machine& machine) {
      snapshots->writeReportingFirstFailure(machine);
    };
  }
  settings.recording = context.recording;
  settings.interrupts = &interrupts;
  return settings;
}

}  // namespace qa98::host
