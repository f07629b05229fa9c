/*
 * Connects an SDL window and optional speakers to the real-time core. takeInput drains SDL's event
 * queue, turning window, mouse and keyboard events either into keys for the machine or into
 * actions the adapter handles itself (sound toggle, screenshot, fullscreen), and then runs the
 * window's and speakers' timed work. playSound and finishSound pass the buzzer on only while sound
 * is on. nextOwnWork reports the sooner of the two devices' next timed work, so the core can wake
 * for it. The speakers may be absent, muted from the start or failed to open, and every use of
 * them checks for that.
 */
#include "hosts/window/window_adapter.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "common/png_file.h"
#include "hosts/window/screenshot_file.h"
#include "hosts/window/window_keys.h"

namespace qa98::host {

WindowAdapter::WindowAdapter(const HostOptions& options, std::unique_ptr<PictureWindow> window,
                             std::unique_ptr<SpeakerOutput> speakers)
    : window_(std::move(window)),
      speakers_(std::move(speakers)),
      soundOn_(!options.mute),
      volumePercent_(options.volumePercent) {}

WindowAdapter::~WindowAdapter() {
  // Close the window before anything is printed on the terminal after the run.
  speakers_.reset();
  window_.reset();
  // SDL_Quit comes after both resets, so neither object is torn down after the library it draws
  // on.
  SDL_Quit();
}

void WindowAdapter::takeInput(const pc98::Machine& machine, DeviceInput& input) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handleEvent(event, machine, input);
  // Timed work runs after the queue is drained, so a resize or expose taken just now is already
  // known to the window.
  window_->doTimedWork();
  if (speakers_) speakers_->closeWhenQuiet();
}

void WindowAdapter::playSound(const BuzzerEvents& events, Synchronisation synchronisation) {
  if (!speakers_) return;
  // Switched off, the wave follows the buzzer without playing it.
  speakers_->play(events, synchronisation == Synchronisation::realTime && soundOn_
                              ? Synchronisation::realTime
                              : Synchronisation::unsynchronised);
}

void WindowAdapter::finishSound() {
  if (speakers_ && soundOn_) speakers_->finishBell();
}

// A negative count from either device means it has no timed work; otherwise the smaller count
// wins. For example, window 40 and speakers 15 give now + 15 ms; window -1 and speakers 200 give
// now + 200 ms; both -1 give kForever.
HostClock::TimePoint WindowAdapter::nextOwnWork(HostClock::TimePoint now) const {
  int milliseconds = window_->millisecondsUntilTimedWork();
  const int speakers = speakers_ ? speakers_->millisecondsUntilQuietCheck() : -1;
  if (milliseconds < 0 || (speakers >= 0 && speakers < milliseconds)) milliseconds = speakers;
  if (milliseconds < 0) return HostClock::kForever;
  return now + std::chrono::milliseconds(milliseconds);
}

void WindowAdapter::handleEvent(const SDL_Event& event, const pc98::Machine& machine,
                                DeviceInput& input) {
  // Only the cases that break out of the switch set the key; every other case returns having
  // finished its work.
  HostKey key;
  switch (event.type) {
    case SDL_QUIT:
      // Closing the window is the console break.
      input.endRun();
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        window_->keepMinimumSize();
        window_->sizeChanging();
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        window_->redraw();
      }
      return;
    case SDL_TEXTINPUT:
      for (const HostKey& typed : keysForText(event.text.text)) input.key(typed);
      return;
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events that SDL synthesises from touches are ignored, so a touch is not taken as a
      // click as well.
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      key = translateMouseButton(event.button.button);
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      // On a flipped wheel SDL reports the opposite sign, so negating it keeps one direction of
      // turning meaning one direction of steps: y = 1 flipped gives -1.
      const int steps =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      for (const HostKey& typed : keysForWheel(steps)) input.key(typed);
      return;
    }
    case SDL_KEYDOWN:
      key = translateKeyDown(event.key.keysym.sym, event.key.keysym.mod,
                             event.key.repeat != 0 ? KeyRepeat::repeated : KeyRepeat::first);
      break;
    case SDL_KEYUP:
      key = translateKeyUp(event.key.keysym.sym);
      break;
    default:
      return;  // among them the wake-up of a signal (window_clock.h)
  }
  // Only these three actions stay in the window. Every other key, host actions such as
  // fast-forward and the console break included, goes on to the core.
  switch (key.action) {
    case KeyAction::toggleSound:
      toggleSound();
      break;
    case KeyAction::saveScreenshot:
      saveScreenshot(machine);
      break;
    case KeyAction::toggleFullscreen:
      window_->toggleFullscreen();
      break;
    default:
      input.key(key);
      break;
  }
}

// If the device cannot be opened, sound goes back to off with speakers_ still null, so a later F9
// tries to open it again.
void WindowAdapter::toggleSound() {
  soundOn_ = !soundOn_;
  if (soundOn_ && !speakers_) {
    // Muted from the start: the device is opened only now.
    speakers_ = SpeakerOutput::open(volumePercent_);
    if (!speakers_) {
      soundOn_ = false;
      window_->showTitleMessage("no sound");
      return;
    }
  }
  // Turning off silences the device but keeps it open; playSound then feeds it unsynchronised.
  if (!soundOn_ && speakers_) speakers_->silence();
  window_->showTitleMessage(soundOn_ ? "sound on" : "sound off");
}

void WindowAdapter::saveScreenshot(const pc98::Machine& machine) {
  // The buffer is kept between screenshots, so after the first one the resize changes nothing.
  picture_.resize(pc98::kComposedRgbBytes);
  machine.composeRgb(
      std::span<std::uint8_t, pc98::kComposedRgbBytes>(picture_.data(), pc98::kComposedRgbBytes));
  const std::optional<std::filesystem::path> folder = picturesFolder();
  if (!folder) {
    window_->showTitleMessage("no screenshot: no pictures folder and no home directory");
    return;
  }
  // The current time goes to saveScreenshotPng, which reports either the path written or an error
  // text.
  const SavedScreenshot saved = saveScreenshotPng(
      *folder, encodeRgbPng(picture_, pc98::kScreenWidth, pc98::kScreenHeight), std::time(nullptr));
  window_->showTitleMessage(saved.error.empty() ? "saved " + saved.path.string()
                                                : "no screenshot: " + saved.error);
}

}  // namespace qa98::host
