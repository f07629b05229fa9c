#include "hosts/web/page_adapter.h"

#include "hosts/audio/piezo_filter.h"
#include "hosts/automation/snapshot_text.h"
#include "machine/machine.h"

namespace qa98::host {

namespace {

// The window's default level (--volume=100).
constexpr int kVolumePercent = 100;

}  // namespace

PageAdapter::PageAdapter(WebPage& page)
    : page_(page), speaker_(PiezoFilter::gainForVolume(kVolumePercent)) {}

bool PageAdapter::present(const pc98::Machine& machine) {
  // Only the rows whose generations moved are composed and put on the canvas, in one band from
  // the first to the last; a change the canvas does not show (the cursor) presents nothing.
  const pc98::TextRowSet rows = shownRows_.takeChangedRows(machine);
  if (rows.none()) return false;
  machine.composePixelRows(page_.canvasPixels(), WebPage::kCanvasFormat, rows);
  int first = 0;
  while (!rows.test(static_cast<std::size_t>(first))) ++first;
  int last = pc98::kTextRows - 1;
  while (!rows.test(static_cast<std::size_t>(last))) --last;
  page_.present(first * pc98::kTextRowPixelLines, (last - first + 1) * pc98::kTextRowPixelLines);
  return true;
}

void PageAdapter::takeInput(const pc98::Machine& machine, DeviceInput& input) {
  (void)machine;
  while (std::optional<PageInput> taken = page_.takeInput()) {
    // Once the run is to end, nothing more goes into the machine.
    if (startRequested_) continue;
    if (taken->kind == PageInput::Kind::start) {
      startRequested_ = taken->directory;
      // The break goes first in the queue, so the program takes it at its next console output
      // or key wait, with no typed-ahead key before it.
      input.endRunAheadOfKeys();
      continue;
    }
    // Screenshots, fullscreen and the sound the page does itself, at once, as the browser asks
    // of such actions.
    input.key(taken->key);
  }
}

void PageAdapter::playSound(const BuzzerEvents& events, Synchronisation synchronisation) {
  const bool heard = synchronisation == Synchronisation::realTime && page_.isSoundAudible();
  speaker_.play(events, heard ? Synchronisation::realTime : Synchronisation::unsynchronised,
                page_.sound());
}

void PageAdapter::finishSound() {
  if (page_.isSoundAudible()) speaker_.finishBell(page_.sound());
}

void PageAdapter::noteKeyWait(const pc98::Machine& machine) {
  page_.setTextScreen(snapshotText(machine));
  page_.noteKeyWait();
}

void PageAdapter::shareThread() {
  page_.sleepFor(std::chrono::nanoseconds::zero());
}

void PageClock::sleepUntil(TimePoint moment) {
  if (moment == kForever) {
    page_.waitForInput();
    return;
  }
  const TimePoint now = page_.now();
  if (moment > now) page_.sleepFor(moment - now);
}

}  // namespace qa98::host
