#pragma once
// The host with a real window: the machine's picture in an SDL window, the real keyboard,
// the buzzer on the speakers, and virtual time kept within a frame of real time. While the
// program waits for a key the host blocks on window events, so the CPU stays idle.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "hosts/automation/key_script_player.h"
#include "hosts/host_context.h"
#include "hosts/key_input.h"
#include "hosts/real_time_pacer.h"
#include "hosts/window/picture_window.h"
#include "hosts/window/speaker_output.h"
#include "machine/host.h"

union SDL_Event;

namespace qa98::host {

// When a changed picture is shown: at once (before a sleep, at a wait for a key), or at most
// once a frame while the program runs.
enum class Presentation { immediate, atFrameRate };

class WindowHost final : public pc98::Host {
 public:
  WindowHost(const HostContext& context, std::unique_ptr<PictureWindow> window,
             std::unique_ptr<SpeakerOutput> speakers);
  ~WindowHost() override;

  void waitForKey(pc98::Machine& machine) override;
  void onTimeAdvanced(pc98::Machine& machine) override;
  // Inside a long file read: the events (closing the window, SIGINT and SIGTERM, Ctrl-C) are
  // taken now and then, so a break reaches the head of the queue; no frame, no sound.
  bool takePendingBreak(pc98::Machine& machine) override;

 private:
  using Clock = std::chrono::steady_clock;

  bool isSynchronised() const { return !turbo_ && !keys_.isFastForwarding(); }
  // Everything but the sleeping: events, sound, picture, title.
  void serve(pc98::Machine& machine, Presentation presentation);
  void pumpEvents(pc98::Machine& machine);
  void handleEvent(const SDL_Event& event, pc98::Machine& machine);
  void playSound(pc98::Machine& machine);
  void presentIfChanged(pc98::Machine& machine);
  // The window's and the speakers' work that waits for its time, and how long until there is
  // some (-1: none).
  void doTimedWork();
  int millisecondsUntilTimedWork() const;
  void saveScreenshot(pc98::Machine& machine);
  void toggleSound();

  std::unique_ptr<PictureWindow> window_;
  std::unique_ptr<SpeakerOutput> speakers_;
  bool soundOn_;
  int volumePercent_;
  std::optional<KeyScriptPlayer> script_;
  BuzzerRecording* recording_;
  SnapshotWriter* snapshots_;
  bool turbo_;
  KeyInput keys_;
  RealTimePacer pacer_;
  Clock::time_point nextServing_;
  Clock::time_point nextEventPump_;
  Clock::time_point lastPresented_;
  bool pictureShown_ = false;
  std::uint64_t shownGeneration_ = 0;
  std::vector<std::uint8_t> picture_;
  BuzzerEvents buzzerEvents_;
};

}  // namespace qa98::host
