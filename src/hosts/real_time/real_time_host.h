#pragma once
// The one real-time core under every host that runs in real time (the window, the terminal,
// the web page): the host the machine calls, serving a device (real_time_device.h) that only
// draws, reads and plays. It
// - serves the device every kServingInterval while the program runs: its input, the buzzer's
//   events (to the device and to the --wav recording), and the picture;
// - shows the picture only when the machine's screen generation moved: at most once a frame
//   (the next frame is due a frame after the last one ended, however long it took), and at once
//   before a sleep and at a wait for a key;
// - keeps virtual time within a frame of real time by sleeping on the clock, a sleep per wait
//   of the program; whatever wakes a sleep early (a signal, a key, an event) is taken at once,
//   and the core sleeps again for what remains unless the run is ending;
// - runs free of real time in turbo and on fast-forward;
// - types every key and break through the one key path (key_path.h), plays the --keys script,
//   and answers a long read's question for a pending break.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "hosts/audio/buzzer_recording.h"
#include "hosts/automation/key_script_player.h"
#include "hosts/host_clock.h"
#include "hosts/key_path.h"
#include "hosts/pending_signals.h"
#include "hosts/real_time/real_time_device.h"
#include "hosts/real_time_pacer.h"
#include "machine/host.h"

namespace qa98::host {

// What happens at a wait for a key once the --keys script is used up.
enum class ScriptEnd {
  endsTheRun,     // the console break, traced "break" (the command line's hosts)
  userKeysFollow  // the user types on (the web page)
};

struct RealTimeSettings {
  // Virtual time runs free of real time.
  bool turbo = false;
  // Typed a group at each wait for a key with an empty queue when the user typed nothing.
  std::optional<KeyScript> script;
  ScriptEnd scriptEnd = ScriptEnd::endsTheRun;
  // Called at each wait for a key with an empty queue, once the picture is shown and before a
  // key is typed (the --snapshot-dir snapshots).
  std::function<void(pc98::Machine&)> atKeyWait;
  // The --wav recording, fed the buzzer's events as the device is.
  BuzzerRecording* recording = nullptr;
  // The signals that end the run as a console break; null where there are none.
  PendingSignals* interrupts = nullptr;
};

class RealTimeHost final : public pc98::Host {
 public:
  // How often the device is served while the program runs: often enough for a smooth picture
  // and a short sound queue, seldom enough to cost nothing.
  static constexpr std::chrono::milliseconds kServingInterval{8};
  // One frame at 60 Hz: how far virtual time may run ahead of real time before the core sleeps,
  // and the shortest time from the end of one picture to the start of the next.
  static constexpr std::chrono::nanoseconds kFrame{16'666'667};

  // `device` and `clock` must outlive the core.
  RealTimeHost(RealTimeDevice& device, HostClock& clock, RealTimeSettings settings);

  void waitForKey(pc98::Machine& machine) override;
  void onTimeAdvanced(pc98::Machine& machine) override;
  bool takePendingBreak(pc98::Machine& machine) override;

  // The run is over: the buzzer's last events and the picture as the program left it go out.
  void showFinalScreen(pc98::Machine& machine);

  bool isFastForwarding() const { return fastForward_ != FastForward::off; }

 private:
  // The core as the device sees it while it hands over its input.
  class Input;

  // When a changed picture is shown: at once, or at most once a frame.
  enum class Presentation { immediate, atFrameRate };
  enum class FastForward {
    off,
    whileHeld,     // until the device says the key was let go (the window, the page)
    untilKeyWait,  // until the program next waits for a key (the terminal, which has no key up)
  };

  bool isSynchronised() const {
    return !turbo_ && fastForward_ == FastForward::off && !keys_.isRunEnding();
  }
  // Everything but the sleeping: input, sound, picture.
  void serve(pc98::Machine& machine, Presentation presentation);
  void takeInput(pc98::Machine& machine);
  void playSound(pc98::Machine& machine);
  void presentIfChanged(pc98::Machine& machine);
  // Sleeps until real time has caught up with virtual time, taking whatever wakes it early.
  void sleepOffLead(pc98::Machine& machine);
  void shareThreadIfDue();
  void endFastForward(pc98::Machine& machine);

  RealTimeDevice& device_;
  HostClock& clock_;
  bool turbo_;
  std::optional<KeyScriptPlayer> script_;
  ScriptEnd scriptEnd_;
  std::function<void(pc98::Machine&)> atKeyWait_;
  BuzzerRecording* recording_;
  KeyPath keys_;
  RealTimePacer pacer_;
  FastForward fastForward_ = FastForward::off;
  BuzzerEvents buzzerEvents_;
  HostClock::TimePoint nextServing_{};
  HostClock::TimePoint nextInputLook_{};
  HostClock::TimePoint nextFrame_{};
  HostClock::TimePoint lastShared_{};
  bool pictureShown_ = false;
  bool pictureLost_ = false;
  std::uint64_t shownGeneration_ = 0;
};

}  // namespace qa98::host
