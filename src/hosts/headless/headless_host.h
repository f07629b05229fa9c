#pragma once
// The host without a screen or keyboard, for tests and automation: the keys come from the
// --keys script, the screens go to --snapshot-dir, and virtual time runs free of real time
// unless --speed asks for a pace. When the script is used up and the program waits for a key,
// the run ends as a console break. It types its keys and breaks through the key path that
// every host shares (key_path.h); a paced sleep wakes at once for an interrupt signal.

#include <cstddef>

#include "hosts/automation/key_script_player.h"
#include "hosts/host_clock.h"
#include "hosts/host_context.h"
#include "hosts/key_path.h"
#include "hosts/real_time_pacer.h"
#include "hosts/signal_flag.h"
#include "hosts/system_clock.h"
#include "machine/host.h"

namespace qa98::host {

enum class Pacing { turbo, realTime };

class HeadlessHost final : public pc98::Host {
 public:
  HeadlessHost(KeyScript script, Pacing pacing, SnapshotWriter* snapshots,
               BuzzerRecording* recording = nullptr, HostClock& clock = systemClock());
  explicit HeadlessHost(const HostContext& context);

  void waitForKey(pc98::Machine& machine) override;
  void onTimeAdvanced(pc98::Machine& machine) override;
  // SIGINT, SIGTERM or SIGHUP came in: the break is taken even inside a long file read.
  bool takePendingBreak(pc98::Machine& machine) override;

  // How many groups of the script have been typed.
  std::size_t typedGroups() const { return script_.typedGroups(); }

 private:
  // Virtual time may run this far ahead of real time before a paced run sleeps.
  static constexpr std::chrono::milliseconds kSlack{4};

  void keepPace(pc98::Machine& machine);

  KeyScriptPlayer script_;
  Pacing pacing_;
  HostClock& clock_;
  RealTimePacer pacer_;
  SnapshotWriter* snapshots_;
  BuzzerRecording* recording_ = nullptr;
  SignalFlag interruptSignals_{kInterruptSignals};
  KeyPath keys_{&interruptSignals_};
};

}  // namespace qa98::host
