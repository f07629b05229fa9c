#include "hosts/web/web_host.h"

#include <span>

#include "hosts/audio/buzzer_recording.h"
#include "hosts/audio/piezo_filter.h"
#include "hosts/automation/snapshot_text.h"

namespace qa98::host {

namespace {

// How often input, sound and picture are served while the program runs, as in the window.
constexpr std::chrono::milliseconds kServingInterval{8};
// Virtual time may run ahead of real time by one frame at 60 Hz before the host sleeps; the
// browser gets its thread back at least as often.
constexpr std::chrono::nanoseconds kFrame{16'666'667};
// The window's default level (--volume=100).
constexpr int kVolumePercent = 100;

}  // namespace

WebHost::WebHost(WebPage& page, WebHostSettings settings)
    : page_(page),
      clock_(page),
      script_(std::move(settings.script)),
      turbo_(settings.turbo),
      pacer_(clock_),
      speaker_(PiezoFilter::gainForVolume(kVolumePercent)),
      lastYielded_(page.now()) {}

void WebHost::waitForKey(pc98::Machine& machine) {
  keys_.startWait();
  serve(machine, Presentation::immediate);
  if (page_.isSoundAudible()) speaker_.finishBell(page_.sound());
  page_.setTextScreen(snapshotText(machine));
  page_.noteKeyWait();
  if (!keys_.typedSomething() && script_.hasGroupsLeft()) {
    script_.typeNextGroup(machine);
    keys_.noteTyped();
  }
  if (!keys_.typedSomething()) {
    while (!keys_.typedSomething()) {
      page_.waitForInput();
      takeInputs(machine);
    }
    lastYielded_ = page_.now();
  }
  pacer_.restartAt(machine.virtualNanoseconds());
}

void WebHost::onTimeAdvanced(pc98::Machine& machine) {
  const Clock::time_point now = page_.now();
  if (isSynchronised()) {
    if (pacer_.lead(machine.virtualNanoseconds()) > kFrame) {
      // The picture and the sound of this moment must be out before the sleep.
      serve(machine, Presentation::immediate);
      // serve may have started a fast-forward, or taken a while.
      if (isSynchronised() &&
          pacer_.lead(machine.virtualNanoseconds()) > std::chrono::nanoseconds::zero()) {
        pacer_.sleepUntilCaughtUp(machine.virtualNanoseconds());
        lastYielded_ = page_.now();
        return;
      }
    } else if (now >= nextServing_) {
      serve(machine, Presentation::atFrameRate);
    }
  } else if (now >= nextServing_) {
    serve(machine, Presentation::atFrameRate);
  }
  yieldIfDue();
}

void WebHost::PageClock::sleepUntil(TimePoint moment) {
  const TimePoint now = page_.now();
  if (moment > now) page_.sleepFor(moment - now);
}

void WebHost::showFinalScreen(pc98::Machine& machine) {
  playSound(machine);
  if (page_.isSoundAudible()) speaker_.finishBell(page_.sound());
  presentIfChanged(machine);
  page_.setTextScreen(snapshotText(machine));
}

void WebHost::serve(pc98::Machine& machine, Presentation presentation) {
  const Clock::time_point now = page_.now();
  nextServing_ = now + kServingInterval;
  takeInputs(machine);
  playSound(machine);
  if (presentation == Presentation::immediate || !pictureShown_ || now - lastPresented_ >= kFrame) {
    presentIfChanged(machine);
  }
}

void WebHost::takeInputs(pc98::Machine& machine) {
  while (std::optional<PageInput> input = page_.takeInput()) handleInput(*input, machine);
}

void WebHost::handleInput(const PageInput& input, pc98::Machine& machine) {
  // Once the run is to end, nothing more goes into the machine.
  if (startRequested_) return;
  if (input.kind == PageInput::Kind::start) {
    startRequested_ = input.directory;
    // The break goes first in the queue, so the program takes it at its next console output
    // or key wait, with no typed-ahead key before it.
    machine.clearKeyQueue();
    keys_.typeBreak(machine, "break");
    return;
  }
  // Screenshots, fullscreen and the sound the page does itself, at once, as the browser asks
  // of such actions.
  keys_.apply(input.key, machine, pacer_);
}

void WebHost::playSound(pc98::Machine& machine) {
  takeBuzzerEvents(machine, buzzerEvents_);
  const bool heard = isSynchronised() && page_.isSoundAudible();
  speaker_.play(buzzerEvents_, heard ? Synchronisation::realTime : Synchronisation::unsynchronised,
                page_.sound());
}

void WebHost::presentIfChanged(pc98::Machine& machine) {
  const std::uint64_t generation = machine.screenGeneration();
  if (pictureShown_ && generation == shownGeneration_) return;
  pictureShown_ = true;
  shownGeneration_ = generation;
  // Only the rows whose generations moved are composed and put on the canvas, in one band from
  // the first to the last; a change the canvas does not show (the cursor) presents nothing.
  const pc98::TextRowSet rows = shownRows_.takeChangedRows(machine);
  if (rows.none()) return;
  machine.composePixelRows(page_.canvasPixels(), WebPage::kCanvasFormat, rows);
  int first = 0;
  while (!rows.test(static_cast<std::size_t>(first))) ++first;
  int last = pc98::kTextRows - 1;
  while (!rows.test(static_cast<std::size_t>(last))) --last;
  page_.present(first * pc98::kTextRowPixelLines, (last - first + 1) * pc98::kTextRowPixelLines);
  lastPresented_ = page_.now();
}

void WebHost::yieldIfDue() {
  const Clock::time_point now = page_.now();
  if (now - lastYielded_ < kFrame) return;
  page_.sleepFor(std::chrono::nanoseconds::zero());
  lastYielded_ = page_.now();
}

}  // namespace qa98::host
