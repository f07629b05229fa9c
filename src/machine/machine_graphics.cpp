/*
 * Graphics services of the machine: each one begins the service, traces the call, changes the
 * graphics or text screen, then stamps what changed and moves time on. Pages and the display draw
 * their stamps from the one counter lastStamp_, so graphicsGeneration tells a host whether the
 * shown picture is newer than what it drew last. drawPagePlanes hands out raw plane pointers and
 * records the page in planesPage_ for takeBackPlanes.
 */
#include <algorithm>

#include "machine/machine.h"
#include "machine/trace_format.h"

namespace qa98::pc98 {

namespace {
constexpr int kSixteenColourMode = 85;
constexpr int kTextDefaultMode = -1;
constexpr int kClearPageAndText = 0;
constexpr int kClearTextOnly = 4;
constexpr int kOutlineControl = 2;
constexpr int kFilledControl = 3;
}  // namespace

void Machine::pageChanged(int page) {
  // Pre-increment gives each change a stamp larger than any before it, on any page or the display.
  pageGenerations_[page] = ++lastStamp_;
}

void Machine::displayChanged() {
  displayGeneration_ = ++lastStamp_;
}

std::uint64_t Machine::graphicsGeneration() const {
  // With page 0 shown and stamped 3 and the display stamped 5, the picture is at generation 5,
  // even if page 1 was drawn at 6.
  return std::max(pageGenerations_[graphics_.shownPage()], displayGeneration_);
}

void Machine::setVideoMode(int mode) {
  beginService();
  traceFormatted("setVideoMode %d", mode);
  if (mode == kSixteenColourMode) {
    graphics_.setPalette(GraphicsScreen::sixteenColourPalette());
    graphics_.setDisplay(GraphicsDisplay::on);
    graphics_.setDrawPage(0);
    graphics_.setShownPage(0);
    graphics_.clearPage(0);
    pageChanged(0);
    text_.clearAll();
    // The escape bytes go only to the console state, with no trace and no screen step of their
    // own, and only while firstSixteenColourMode_ is set.
    if (firstSixteenColourMode_) {
      firstSixteenColourMode_ = false;
      // Function-key row off, 25 lines: the graphics library sends these once.
      for (char byte : std::string_view("\x1b[>1h\x1b[>3l")) {
        console_.put(static_cast<std::uint8_t>(byte));
      }
    }
  } else if (mode == kTextDefaultMode) {
    graphics_.setDisplay(GraphicsDisplay::off);
    graphics_.setPalette(GraphicsScreen::eightColourPalette());
    text_.setLineMode(LineMode::twentyFiveLines);
    text_.setAttribute(kAttributeWhite);
    text_.clearAll();
    text_.setCursorVisibility(Visibility::shown);
    console_.reset();
  }
  displayChanged();
  screenChanged();
  timeAdvanced();
}

void Machine::showTextCursor(int visible) {
  beginService();
  traceFormatted("showTextCursor %d", visible);
  text_.setCursorVisibility(visible != 0 ? Visibility::shown : Visibility::hidden);
  screenChanged();
  timeAdvanced();
}

void Machine::setDrawPage(int page) {
  beginService();
  traceFormatted("setDrawPage %d", page);
  graphics_.setDrawPage(page);
}

void Machine::setShownPage(int page) {
  beginService();
  traceFormatted("setShownPage %d", page);
  graphics_.setShownPage(page);
  displayChanged();
  screenChanged();
  timeAdvanced();
}

void Machine::setDrawColour(int colour) {
  beginService();
  traceFormatted("setDrawColour %d", colour);
  graphics_.setDrawColour(colour);
}

void Machine::setPixel(int x, int y) {
  beginService();
  traceFormatted("setPixel %d %d", x, y);
  graphics_.setPixel(x, y);
  pageChanged(graphics_.drawPage());
  // Drawing on a hidden page stamps that page but reports no screen change.
  if (graphics_.drawPage() == graphics_.shownPage()) screenChanged();
  timeAdvanced();
}

void Machine::drawRectangle(int control, int x1, int y1, int x2, int y2) {
  beginService();
  traceFormatted("drawRectangle %d %d %d %d %d", control, x1, y1, x2, y2);
  // Other controls draw nothing.
  if (control != kOutlineControl && control != kFilledControl) return;
  graphics_.drawRectangle(
      control == kFilledControl ? RectangleStyle::filled : RectangleStyle::outline, x1, y1, x2, y2);
  pageChanged(graphics_.drawPage());
  if (graphics_.drawPage() == graphics_.shownPage()) screenChanged();
  timeAdvanced();
}

void Machine::clearScreen(int what) {
  beginService();
  traceFormatted("clearScreen %d", what);
  if (what == kClearPageAndText) {
    graphics_.clearPage(graphics_.drawPage());
    pageChanged(graphics_.drawPage());
    text_.clearAll();
  } else if (what == kClearTextOnly) {
    text_.clearAll();
  } else {
    // Other values return before any change or time step.
    return;
  }
  screenChanged();
  timeAdvanced();
}

PlaneMemory Machine::drawPagePlanes() {
  beginService();
  const int page = graphics_.drawPage();
  traceFormatted("drawPagePlanes -> page %d", page);
  planesPage_ = page;
  // With tracing on, a copy of the page is kept now, so the writes made through the pointers can
  // be found later by difference.
  if (isTracing()) keepTraceShadow(page);
  Page& planes = graphics_.page(page);
  return {{planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data()}};
}

}  // namespace qa98::pc98
