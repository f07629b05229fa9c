// Graphics pages, the drawing calls and the video modes.

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "machine/machine.h"

namespace {

using qa98::ConsoleHandle;
using qa98::pc98::GraphicsScreen;
using qa98::pc98::kScreenHeight;
using qa98::pc98::kScreenWidth;
using qa98::pc98::Machine;

// Corners as passed to drawRectangle, in any order and possibly off the screen.
struct Rectangle {
  int x1, y1, x2, y2;
};

// Prints a rectangle in the scoped trace so that a failing case names its corners.
std::ostream& operator<<(std::ostream& stream, const Rectangle& r) {
  return stream << "(" << r.x1 << "," << r.y1 << ")-(" << r.x2 << "," << r.y2 << ")";
}

// Corners in every order, partly and wholly off the screen, one pixel and one line wide.
const Rectangle kRectangles[] = {{10, 20, 30, 40},     {30, 40, 10, 20},     {30, 20, 10, 40},
                                 {5, 5, 5, 5},         {-50, -10, 20, 15},   {600, 390, 700, 500},
                                 {-5, 100, 700, 120},  {100, -20, 120, 450}, {700, 10, 800, 20},
                                 {-30, -30, -1, -1},   {0, 0, 639, 399},     {200, 50, 200, 60},
                                 {639, 399, 639, 399}, {-1, -1, 640, 400}};

// Counts the pixels of the given colour on page 0 only, over the whole screen.
int countColour(const Machine& machine, int colour) {
  int count = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) count += machine.pixel(0, x, y) == colour;
  }
  return count;
}

TEST(DrawRectangle, EveryDrawnPixelLiesInTheClippedRectangleAndOnItsOutline) {
  for (const Rectangle& r : kRectangles) {
    // Control 2 draws only the outline and control 3 fills the rectangle, as the wanted flag below
    // expresses.
    for (int control : {2, 3}) {
      SCOPED_TRACE(testing::Message() << r << " control " << control);
      Machine machine;
      machine.setVideoMode(85);
      machine.setDrawColour(13);
      machine.drawRectangle(control, r.x1, r.y1, r.x2, r.y2);
      const int left = std::min(r.x1, r.x2), right = std::max(r.x1, r.x2);
      const int top = std::min(r.y1, r.y2), bottom = std::max(r.y1, r.y2);
      int expected = 0;
      for (int y = std::max(top, 0); y <= std::min(bottom, kScreenHeight - 1); ++y) {
        for (int x = std::max(left, 0); x <= std::min(right, kScreenWidth - 1); ++x) {
          // The outline belongs to the unclipped rectangle, so a clipped edge is not drawn. For
          // (-50,-10)-(20,15) under control 2, only column 20 and row 15 are outline, and column 0
          // and row 0 stay blank.
          const bool onOutline = x == left || x == right || y == top || y == bottom;
          const bool wanted = control == 3 || onOutline;
          expected += wanted;
          ASSERT_EQ(machine.pixel(0, x, y), wanted ? 13 : 0) << "at " << x << "," << y;
        }
      }
      // Nothing outside the clipped rectangle.
      EXPECT_EQ(countColour(machine, 13), expected);
    }
  }
}

TEST(DrawRectangle, OtherControlsDrawNothing) {
  Machine machine;
  machine.setVideoMode(85);
  machine.setDrawColour(5);
  // Control 1 is one of the values that draw nothing.
  machine.drawRectangle(1, 0, 0, 10, 10);
  EXPECT_EQ(countColour(machine, 5), 0);
}

TEST(SetPixel, DrawsInTheDrawingColourOnTheDrawingPageOnly) {
  Machine machine;
  machine.setVideoMode(85);
  machine.setDrawPage(1);
  machine.setDrawColour(9);
  // Only (639, 399) is on the screen. The other three points are each one step past an edge and
  // must be dropped, not wrapped onto another pixel; pixel(1, 0, 0) staying 0 checks part of this.
  machine.setPixel(639, 399);
  machine.setPixel(-1, 0);
  machine.setPixel(640, 0);
  machine.setPixel(0, 400);
  EXPECT_EQ(machine.pixel(1, 639, 399), 9);
  // The same spot on page 0 stays 0, so setPixel wrote only to the drawing page.
  EXPECT_EQ(machine.pixel(0, 639, 399), 0);
  EXPECT_EQ(machine.pixel(1, 0, 0), 0);
}

TEST(PlaneMemory, PixelIsBitSevenMinusXOfByteYTimes80PlusXOver8InEachPlane) {
  Machine machine;
  machine.setVideoMode(85);
  machine.setDrawPage(1);
  // drawPagePlanes gives direct access to the plane bytes of the current drawing page, which is
  // page 1 here.
  const qa98::PlaneMemory planes = machine.drawPagePlanes();
  // Pixel (13, 2): byte 2 * 80 + 1, bit 7 - 5. Colour 0b1010: planes 1 and 3.
  planes.plane[1][161] = 0x04;
  planes.plane[3][161] = 0x04;
  // 0x04 is bit 2, so x 13 reads colour 10 from planes 1 and 3. Its neighbour x 12 is bit 3 and
  // reads 0, and page 0 is untouched.
  EXPECT_EQ(machine.pixel(1, 13, 2), 10);
  EXPECT_EQ(machine.pixel(1, 12, 2), 0);
  EXPECT_EQ(machine.pixel(0, 13, 2), 0);
}

TEST(VideoMode, SixteenColourModeLoadsPaletteClearsPageZeroAndTextAndHomesTheCursor) {
  Machine machine;
  // Before the mode change, both pages hold pixels, page 1 is shown and text sits at row 5, column
  // 5, so each reset below can be seen.
  machine.setDrawPage(0);
  machine.setDrawColour(3);
  machine.setPixel(1, 1);
  machine.setDrawPage(1);
  machine.setPixel(2, 2);
  machine.setShownPage(1);
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\x1b[5;5Hhello");
  machine.setVideoMode(85);
  EXPECT_EQ(machine.palette(), GraphicsScreen::sixteenColourPalette());
  EXPECT_EQ(machine.palette()[15], (qa98::pc98::PaletteEntry{12, 12, 12}));
  // Mode 85 sets both the drawing page and the shown page back to 0.
  EXPECT_EQ(machine.drawPage(), 0);
  EXPECT_EQ(machine.shownPage(), 0);
  EXPECT_TRUE(machine.isGraphicsDisplayOn());
  // Page 0 is cleared, while page 1 keeps its pixel.
  EXPECT_EQ(machine.pixel(0, 1, 1), 0);
  EXPECT_EQ(machine.pixel(1, 2, 2), 3);  // page 1 keeps what it held
  // The cell at index (4, 4), where hello started, holds a blank with code 0x20 again.
  EXPECT_EQ(machine.textCell(4, 4).code, 0x20);
  EXPECT_EQ(machine.cursorRow(), 0);
  EXPECT_EQ(machine.cursorColumn(), 0);
  EXPECT_FALSE(machine.textScreen().isFunctionRowShown());  // the first call hides it
}

TEST(VideoMode, OnlyTheFirstSixteenColourModeSendsTheConsoleSequence) {
  Machine machine;
  // The first mode 85 hides the function row, and the escape sequence then shows it again. The
  // second mode 85 must leave it shown.
  machine.setVideoMode(85);
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\x1b[>1l");
  machine.setVideoMode(85);
  EXPECT_TRUE(machine.textScreen().isFunctionRowShown());
}

TEST(VideoMode, TextDefaultTurnsGraphicsOffAndResetsTheText) {
  Machine machine;
  machine.setVideoMode(85);
  // The escape sequences, a colour attribute and a character change the text state, so the reset
  // below has something to undo.
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\x1b[>5h\x1b[33m\x1b[3;3Hz");
  // Mode -1 turns graphics off, loads the eight-colour palette, shows the cursor, blanks the text
  // and homes the cursor.
  machine.setVideoMode(-1);
  EXPECT_FALSE(machine.isGraphicsDisplayOn());
  EXPECT_EQ(machine.palette(), GraphicsScreen::eightColourPalette());
  EXPECT_TRUE(machine.isCursorVisible());
  EXPECT_FALSE(machine.textScreen().isFunctionRowShown());  // stays hidden
  EXPECT_EQ(machine.textCell(2, 2).code, 0x20);
  EXPECT_EQ(machine.cursorRow(), 0);
  // The next character gets the white attribute, so the colour set by the earlier sequence did not
  // survive.
  machine.consoleWriteBytes(ConsoleHandle::standardError, "a");
  EXPECT_EQ(machine.textCell(0, 0).attribute, qa98::pc98::kAttributeWhite);
}

TEST(ClearScreen, ZeroClearsDrawingPageAndTextFourOnlyTheText) {
  // Codes 0 and 4 differ only in whether the drawing page is cleared. Page 0 is not the drawing
  // page here, so it keeps its pixel under both codes.
  for (int what : {0, 4}) {
    SCOPED_TRACE(what);
    Machine machine;
    machine.setVideoMode(85);
    machine.setDrawColour(7);
    machine.setPixel(3, 3);
    machine.setDrawPage(1);
    machine.setPixel(3, 3);
    machine.consoleWriteBytes(ConsoleHandle::standardError, "\x1b[4;4Hx");
    machine.clearScreen(what);
    // Page 1 is the drawing page, so only code 0 clears it.
    EXPECT_EQ(machine.pixel(1, 3, 3), what == 0 ? 0 : 7);
    EXPECT_EQ(machine.pixel(0, 3, 3), 7);
    EXPECT_EQ(machine.textCell(3, 3).code, 0x20);
    // With either code, the text is blank and the cursor is at home.
    EXPECT_EQ(std::tuple(machine.cursorRow(), machine.cursorColumn()), std::tuple(0, 0));
  }
}

TEST(Pages, RequestsForPagesOtherThanZeroAndOneAreIgnored) {
  Machine machine;
  machine.setDrawPage(1);
  // The requests for pages 2 and -1 are ignored. The drawing page stays 1 from the first call, and
  // the shown page keeps its starting 0.
  machine.setDrawPage(2);
  machine.setShownPage(-1);
  EXPECT_EQ(machine.drawPage(), 1);
  EXPECT_EQ(machine.shownPage(), 0);
}

}  // namespace
