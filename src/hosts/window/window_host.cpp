#include "hosts/window/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <span>
#include <string>

#include "common/png_file.h"
#include "hosts/automation/snapshot_writer.h"
#include "hosts/window/window_factory.h"
#include "hosts/window/window_keys.h"

namespace qa98::host {

namespace {

// How often events, sound and picture are served while the program runs: often enough for
// a smooth picture and a short sound queue, seldom enough to cost nothing.
constexpr std::chrono::milliseconds kServingInterval{8};
// Virtual time may run ahead of real time by one frame at 60 Hz before the host sleeps.
constexpr std::chrono::nanoseconds kFrame{16'666'667};

std::span<std::uint8_t, pc98::kComposedRgbBytes> asPicture(std::vector<std::uint8_t>& bytes) {
  return std::span<std::uint8_t, pc98::kComposedRgbBytes>(bytes.data(), pc98::kComposedRgbBytes);
}

// "qa98-YYYYMMDD-HHMMSS.png" in the current directory, with "-2", "-3"… when taken.
std::filesystem::path screenshotPath() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path path = std::string("qa98-") + stamp + ".png";
  for (int number = 2; std::filesystem::exists(path) && number < 100; ++number) {
    path = std::string("qa98-") + stamp + "-" + std::to_string(number) + ".png";
  }
  return path;
}

}  // namespace

std::unique_ptr<pc98::Host> makeWindowHost(const HostContext& context, std::string& error) {
  std::unique_ptr<PictureWindow> window = PictureWindow::open(context.options, error);
  if (!window) return nullptr;
  std::unique_ptr<SpeakerOutput> speakers;
  if (!context.options.mute) speakers = SpeakerOutput::open(context.options.volumePercent);
  return std::make_unique<WindowHost>(context, std::move(window), std::move(speakers));
}

WindowHost::WindowHost(const HostContext& context, std::unique_ptr<PictureWindow> window,
                       std::unique_ptr<SpeakerOutput> speakers)
    : window_(std::move(window)),
      speakers_(std::move(speakers)),
      soundOn_(!context.options.mute),
      volumePercent_(context.options.volumePercent),
      recording_(context.recording),
      snapshots_(context.snapshots),
      turbo_(context.options.turbo) {
  if (context.options.keys) script_.emplace(*context.options.keys);
}

WindowHost::~WindowHost() {
  // Close the window before anything is printed on the terminal after the run.
  speakers_.reset();
  window_.reset();
  SDL_Quit();
}

void WindowHost::onTimeAdvanced(pc98::Machine& machine) {
  const Clock::time_point now = Clock::now();
  if (!isSynchronised()) {
    if (now >= nextServing_) serve(machine, Presentation::atFrameRate);
    return;
  }
  const std::chrono::nanoseconds lead = pacer_.lead(machine.virtualNanoseconds());
  if (lead > kFrame) {
    // The picture and the sound of this moment must be out before the sleep.
    serve(machine, Presentation::immediate);
    // serve may have started a fast-forward.
    if (isSynchronised()) pacer_.sleepUntilCaughtUp(machine.virtualNanoseconds());
  } else if (now >= nextServing_) {
    serve(machine, Presentation::atFrameRate);
  }
}

bool WindowHost::takePendingBreak(pc98::Machine& machine) {
  const Clock::time_point now = Clock::now();
  if (now < nextEventPump_) return false;
  nextEventPump_ = now + kServingInterval;
  pumpEvents(machine);
  return false;
}

void WindowHost::waitForKey(pc98::Machine& machine) {
  serve(machine, Presentation::immediate);
  if (speakers_ && soundOn_) speakers_->finishBell();
  if (snapshots_ != nullptr) snapshots_->writeReportingFirstFailure(machine);
  keys_.startWait();
  if (script_) {
    // Keys the user typed come first; the script types its next group only when there are
    // none.
    pumpEvents(machine);
    if (!keys_.typedSomething()) script_->typeNextGroup(machine);
    keys_.noteTyped();
  }
  while (!keys_.typedSomething()) {
    SDL_Event event;
    const int timeout = millisecondsUntilTimedWork();
    const bool gotEvent =
        timeout < 0 ? SDL_WaitEvent(&event) != 0 : SDL_WaitEventTimeout(&event, timeout) != 0;
    if (gotEvent) handleEvent(event, machine);
    doTimedWork();
    // The keys may have been a screenshot or a window change: show the result.
    presentIfChanged(machine);
  }
  // Drain what came with the key (the rest of a pasted text, say) without waiting.
  pumpEvents(machine);
  pacer_.restartAt(machine.virtualNanoseconds());
}

void WindowHost::serve(pc98::Machine& machine, Presentation presentation) {
  const Clock::time_point now = Clock::now();
  nextServing_ = now + kServingInterval;
  pumpEvents(machine);
  playSound(machine);
  if (presentation == Presentation::immediate || now - lastPresented_ >= kFrame) {
    presentIfChanged(machine);
  }
  doTimedWork();
}

void WindowHost::doTimedWork() {
  window_->doTimedWork();
  if (speakers_) speakers_->closeWhenQuiet();
}

int WindowHost::millisecondsUntilTimedWork() const {
  const int window = window_->millisecondsUntilTimedWork();
  const int speakers = speakers_ ? speakers_->millisecondsUntilQuietCheck() : -1;
  if (window < 0) return speakers;
  if (speakers < 0) return window;
  return std::min(window, speakers);
}

void WindowHost::pumpEvents(pc98::Machine& machine) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handleEvent(event, machine);
}

void WindowHost::handleEvent(const SDL_Event& event, pc98::Machine& machine) {
  HostKey key;
  switch (event.type) {
    case SDL_QUIT:
      // Closing the window, or SIGINT to the process, is the console break.
      keys_.typeBreak(machine, "break");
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
      for (const HostKey& typed : keysForText(event.text.text)) keys_.type(typed, machine);
      return;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      key = translateMouseButton(event.button.button);
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      const int steps =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      for (const HostKey& typed : keysForWheel(steps)) keys_.type(typed, machine);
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
      return;
  }
  if (keys_.apply(key, machine, pacer_)) return;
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
      break;  // none, or what KeyInput has done
  }
}

void WindowHost::toggleSound() {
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
  if (!soundOn_ && speakers_) speakers_->silence();
  window_->showTitleMessage(soundOn_ ? "sound on" : "sound off");
}

void WindowHost::playSound(pc98::Machine& machine) {
  takeBuzzerEvents(machine, buzzerEvents_);
  if (recording_ != nullptr) recording_->record(buzzerEvents_);
  if (speakers_) {
    // Switched off, the wave follows the buzzer without playing it.
    speakers_->play(buzzerEvents_, isSynchronised() && soundOn_ ? Synchronisation::realTime
                                                                : Synchronisation::unsynchronised);
  }
}

void WindowHost::presentIfChanged(pc98::Machine& machine) {
  const std::uint64_t generation = machine.screenGeneration();
  if (pictureShown_ && generation == shownGeneration_) return;
  pictureShown_ = true;
  shownGeneration_ = generation;
  // A change the window does not draw (the text cursor moved) presents nothing.
  if (window_->update(machine)) lastPresented_ = Clock::now();
}

void WindowHost::saveScreenshot(pc98::Machine& machine) {
  picture_.resize(pc98::kComposedRgbBytes);
  machine.composeRgb(asPicture(picture_));
  const std::filesystem::path path = screenshotPath();
  std::string error;
  if (writeRgbPng(path, picture_, pc98::kScreenWidth, pc98::kScreenHeight, error)) {
    window_->showTitleMessage("saved " + path.string());
  } else {
    window_->showTitleMessage("no screenshot: " + error);
  }
}

}  // namespace qa98::host
