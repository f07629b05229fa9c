#pragma once
// What the real-time core (real_time_host.h) serves: a device that shows the picture, reads
// what its user does and plays the buzzer. The window, the terminal and the web page each
// adapt theirs to this and write nothing of the loop: the core decides when to serve, show,
// sleep and type, and sleeps on the clock that comes with the device (whose sleep the device's
// input wakes).

#include "hosts/audio/buzzer_recording.h"
#include "hosts/audio/speaker_feed.h"
#include "hosts/host_clock.h"
#include "hosts/host_keys.h"

namespace qa98::pc98 {
class Machine;
}

namespace qa98::host {

// Where a device hands what its user did. Each call acts at once.
class DeviceInput {
 public:
  // A key, mouse button or wheel step (host_keys.h): a key typed into the machine, traced as
  // the --keys script names it; the console break; or fast-forward. The actions that belong to
  // the device (a screenshot, fullscreen, the sound) it does itself and does not hand on.
  virtual void key(const HostKey& key) = 0;
  // Nobody can go on with the run (the window closed, the terminal gone, the terminal's quit
  // key): the console break, traced "break".
  virtual void endRun() = 0;
  // The same ahead of every key already typed: the type-ahead queue is emptied first (the page
  // starts the reader again on other sets).
  virtual void endRunAheadOfKeys() = 0;
  // Real time went by that has no virtual counterpart (the process was stopped): the pace
  // starts again from now instead of racing to catch up.
  virtual void timeLost() = 0;
  // What the device showed is gone (a resized terminal, or one taken over again): the picture
  // is shown again at the next chance, changed or not.
  virtual void pictureLost() = 0;

 protected:
  ~DeviceInput() = default;
};

class RealTimeDevice {
 public:
  virtual ~RealTimeDevice() = default;

  // Shows the machine's screen, which changed since the last call (or was lost). Called at
  // most once a frame while the program runs, and at once before a sleep and at a wait for a
  // key. False when nothing was shown (a change the device does not draw, as the cursor's);
  // that costs no frame.
  virtual bool present(const pc98::Machine& machine) = 0;
  // Hands everything the user did since the last call to `input`, without waiting, and does
  // the device's own work that waits for its time (nextOwnWork). `machine` is there to be
  // looked at (a screenshot); keys go into it only through `input`.
  virtual void takeInput(const pc98::Machine& machine, DeviceInput& input) = 0;
  // The buzzer's events since the last call. Unsynchronised, virtual time runs free of real
  // time (turbo, fast-forward, the run ending): the device follows the buzzer's state and plays
  // nothing.
  virtual void playSound(const BuzzerEvents& events, Synchronisation synchronisation) = 0;
  // Virtual time stands still from now until a key comes: a ringing bell is played out now.
  virtual void finishSound() {}
  // The program waits for a key with an empty type-ahead queue; the picture of that moment is
  // shown.
  virtual void noteKeyWait(const pc98::Machine& machine) { (void)machine; }
  // When the device next has work of its own (a lone ESC to be taken as the key, a title to put
  // back), given the time now; the core's sleeps end then, so that takeInput does it.
  virtual HostClock::TimePoint nextOwnWork(HostClock::TimePoint now) const {
    (void)now;
    return HostClock::kForever;
  }
  // A device that shares its thread with others (the browser's) gets it back at least once a
  // frame while the machine runs free, through shareThread.
  virtual bool sharesThread() const { return false; }
  virtual void shareThread() {}
};

}  // namespace qa98::host
