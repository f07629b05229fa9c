#pragma once
// The SDL window as a device of the real-time core: the machine's picture in the window
// (picture_window.h), the real keyboard and mouse (window_keys.h), the buzzer on the speakers
// (speaker_output.h), and the keys that belong to the window: F9 switches the sound off and
// on, F11 and Alt+Enter toggle fullscreen, F12 saves a screenshot. Closing the window ends the
// run as a break. The window's and the speakers' own timed work (a title message's end, redraws
// while a resize settles, closing a quiet audio device) is done when the core takes input.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "hosts/options.h"
#include "hosts/real_time/real_time_device.h"
#include "hosts/window/picture_window.h"
#include "hosts/window/speaker_output.h"

namespace qa98::host {

class WindowAdapter final : public RealTimeDevice {
 public:
  WindowAdapter(const HostOptions& options, std::unique_ptr<PictureWindow> window,
                std::unique_ptr<SpeakerOutput> speakers);
  ~WindowAdapter() override;
  WindowAdapter(const WindowAdapter&) = delete;
  WindowAdapter& operator=(const WindowAdapter&) = delete;

  bool present(const pc98::Machine& machine) override { return window_->update(machine); }
  void takeInput(const pc98::Machine& machine, DeviceInput& input) override;
  void playSound(const BuzzerEvents& events, Synchronisation synchronisation) override;
  void finishSound() override;
  HostClock::TimePoint nextOwnWork(HostClock::TimePoint now) const override;

 private:
  void handleEvent(const SDL_Event& event, const pc98::Machine& machine, DeviceInput& input);
  void saveScreenshot(const pc98::Machine& machine);
  void toggleSound();

  std::unique_ptr<PictureWindow> window_;
  std::unique_ptr<SpeakerOutput> speakers_;
  bool soundOn_;
  int volumePercent_;
  std::vector<std::uint8_t> picture_;
};

}  // namespace qa98::host
