/*
 * Checks the stage drawn on page 1. drawStage places nineteen 48-by-48 portrait slots, and the
 * frame, title bar and boxes are drawn over them. blitPattern writes one pattern straight into the
 * planes; the tests see this through the trace's "planes page 1" summaries, which appear when the
 * next service call flushes them. Further tests check blit bounds, showStage's reset of the
 * animated places and its captions, and the closing animation's alternation of waits and blits.
 * Pixel expectations come from syntheticColour, the same source loadSyntheticImages encodes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "machine/services.h"
#include "present/pattern_blit.h"
#include "present/spin_wait.h"
#include "present/stage.h"
#include "support/present_fixture.h"
#include "support/synthetic_portraits.h"

namespace qa98::test {
namespace {

constexpr int kStagePage = 1;

struct SlotPlace {
  // Slot numbers and pattern numbers part after slot 1, so pattern 2 belongs to no place in the
  // table.
  int slot;
  int pattern;
  int left;  // pixels
  int top;
  // Byte offset into each plane, at 80 bytes per 640-pixel line: slot 0 is 288 / 8 + 24 * 80 =
  // 1956, and slot 18 is 8 / 8 + 176 * 80 = 14081.
  int planeOffset;
};

// Where each place lies on the screen, in pixels.
constexpr SlotPlace kPlaces[] = {
    {0, 0, 288, 24, 1956},   {1, 1, 288, 80, 6436},   {2, 3, 240, 80, 6430},
    {3, 4, 336, 80, 6442},   {4, 5, 288, 128, 10276}, {5, 6, 240, 128, 10270},
    {6, 7, 336, 128, 10282}, {7, 8, 24, 96, 7683},    {8, 9, 72, 96, 7689},
    {9, 10, 120, 96, 7695},  {10, 11, 168, 96, 7701}, {11, 12, 216, 96, 7707},
    {12, 13, 352, 96, 7724}, {13, 14, 400, 96, 7730}, {14, 15, 448, 96, 7736},
    {15, 16, 496, 96, 7742}, {16, 17, 544, 96, 7748}, {17, 18, 592, 96, 7754},
    {18, 19, 8, 176, 14081},
};

class StageTest : public PresentTest {
 protected:
  void SetUp() override { loadSyntheticImages(); }

  // The pattern's pixels at the place, except where `covered` says a later place lies.
  ::testing::AssertionResult showsPattern(int left, int top, int pattern,
                                          bool (*covered)(int x, int y) = nullptr) {
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 48; ++x) {
        // Pixels under a later slot or a frame line are skipped rather than compared.
        if (covered != nullptr && covered(left + x, top + y)) continue;
        const int actual = machine.pixel(kStagePage, left + x, top + y);
        if (actual != syntheticColour(pattern, x, y)) {
          return ::testing::AssertionFailure()
                 << "pixel (" << left + x << ", " << top + y << ") is " << actual << ", pattern "
                 << pattern << " has " << syntheticColour(pattern, x, y);
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  void drawTheStage() {
    setDrawPage(kStagePage);
    drawStage();
  }
};

TEST_F(StageTest, EveryPlaceHoldsItsPatternWhereTheTableSays) {
  drawTheStage();
  for (const SlotPlace& place : kPlaces) {
    SCOPED_TRACE(place.slot);
    const StageSlot& slot = gStageTable.slots[place.slot];
    EXPECT_EQ(slot.pattern, place.pattern);
    EXPECT_EQ(slot.planeOffset, place.planeOffset);
    EXPECT_EQ(slot.column * 8, place.left);
    EXPECT_EQ(slot.row * 8, place.top);
  }
  // Places that nothing overlaps and no frame line crosses show their whole pattern.
  for (int slot : {0, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18}) {
    SCOPED_TRACE(slot);
    EXPECT_TRUE(showsPattern(kPlaces[slot].left, kPlaces[slot].top, kPlaces[slot].pattern));
  }
  // Slot 1 is left for the presentation.
  for (int y = 80; y < 128; ++y) {
    for (int x = 288; x < 336; ++x) ASSERT_EQ(machine.pixel(kStagePage, x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(machine.shownPage(), 0);
  for (int x = 0; x < 640; x += 7) ASSERT_EQ(machine.pixel(0, x, 100), 0);
}

TEST_F(StageTest, LaterSlotsCoverTheirNeighbours) {
  drawTheStage();
  // Slot 11 lies over columns 240..263 of slots 2 and 5, slot 12 over 352..383 of 3 and 6.
  EXPECT_TRUE(showsPattern(216, 96, 12));
  EXPECT_TRUE(showsPattern(352, 96, 13));
  // Slot 11 spans x 216..263 and y 96..143, so slot 2 at y 80..127 loses x 240..263 below y 96,
  // and slot 5 at y 128..175 loses the same columns above y 144.
  EXPECT_TRUE(showsPattern(240, 80, 3, [](int x, int y) { return x < 264 && y >= 96; }));
  EXPECT_TRUE(showsPattern(336, 80, 4, [](int x, int y) { return x >= 352 && y >= 96; }));
  EXPECT_TRUE(showsPattern(240, 128, 6, [](int x, int y) {
    return (x < 264 && y < 144) || y == 159;  // the question box's top line crosses it
  }));
  EXPECT_TRUE(
      showsPattern(336, 128, 7, [](int x, int y) { return (x >= 352 && y < 144) || y == 159; }));
}

TEST_F(StageTest, TheRightmostPlaceEndsAtTheScreensEdge) {
  drawTheStage();
  // 592 + 48 = 640, so the last column is exactly 639.
  EXPECT_TRUE(showsPattern(592, 96, 18));
  EXPECT_EQ(machine.pixel(kStagePage, 639, 96), syntheticColour(18, 47, 0));
  EXPECT_EQ(machine.pixel(kStagePage, 0, 97), 0) << "nothing wraps round to the next line";
  EXPECT_EQ(machine.pixel(kStagePage, 7, 176), 0);
  EXPECT_EQ(machine.pixel(kStagePage, 8, 176), syntheticColour(19, 0, 0));
}

// The colour along a line of pixels, or -1 when it is not one colour.
int lineColour(const pc98::Machine& machine, int x1, int y1, int x2, int y2) {
  // The first pixel sets the colour; bounds are inclusive, so a horizontal line has y1 == y2.
  const int colour = machine.pixel(kStagePage, x1, y1);
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (machine.pixel(kStagePage, x, y) != colour) return -1;
    }
  }
  return colour;
}

TEST_F(StageTest, TheFrameTitleBarAndBoxesLieOverThePortraits) {
  drawTheStage();
  constexpr int kCyan = 3;
  constexpr int kYellow = 6;
  constexpr int kWhite = 7;
  // Three yellow outlines around slot 0, each one pixel further out; the pattern inside.
  for (int ring = 1; ring <= 3; ++ring) {
    SCOPED_TRACE(ring);
    const int left = 288 - ring;
    const int top = 24 - ring;
    const int right = 335 + ring;
    const int bottom = 71 + ring;
    EXPECT_EQ(lineColour(machine, left, top, right, top), kYellow);
    EXPECT_EQ(lineColour(machine, left, bottom, right, bottom), kYellow);
    EXPECT_EQ(lineColour(machine, left, top, left, bottom), kYellow);
    EXPECT_EQ(lineColour(machine, right, top, right, bottom), kYellow);
  }
  EXPECT_EQ(machine.pixel(kStagePage, 284, 20), 0);
  EXPECT_EQ(machine.pixel(kStagePage, 339, 75), 0);
  EXPECT_TRUE(showsPattern(288, 24, 0));

  // The title bar is filled white across x 24..607 and y 0..15, and nothing lies outside it.
  EXPECT_EQ(lineColour(machine, 24, 0, 607, 15), kWhite);
  EXPECT_EQ(machine.pixel(kStagePage, 23, 0), 0);
  EXPECT_EQ(machine.pixel(kStagePage, 608, 15), 0);
  EXPECT_EQ(machine.pixel(kStagePage, 24, 16), 0);

  for (const auto& [top, bottom, colour] :
       {std::tuple{159, 240, kYellow}, std::tuple{255, 384, kCyan}}) {
    SCOPED_TRACE(top);
    EXPECT_EQ(lineColour(machine, 71, top, 599, top), colour);
    EXPECT_EQ(lineColour(machine, 71, bottom, 599, bottom), colour);
    EXPECT_EQ(lineColour(machine, 71, top, 71, bottom), colour);
    EXPECT_EQ(lineColour(machine, 599, top, 599, bottom), colour);
    // The pixel just inside each top line is clear.
    EXPECT_EQ(machine.pixel(kStagePage, 72, top + 1), 0) << "an outline, not filled";
  }
}

// The byte ranges of the plane-write summaries in the trace, in order.
std::vector<std::pair<int, int>> planeWriteRanges(const std::vector<std::string>& lines) {
  // Only page 1 summaries match; the two groups are the first and last changed offsets.
  static const std::regex kSummary(R"(planes page 1: \d+ bytes changed in (\d+)\.\.(\d+))");
  std::vector<std::pair<int, int>> ranges;
  for (const std::string& line : lines) {
    std::smatch match;
    if (std::regex_match(line, match, kSummary)) {
      ranges.emplace_back(std::stoi(match[1]), std::stoi(match[2]));
    }
  }
  return ranges;
}

TEST_F(StageTest, TheBlitWritesThePlanesDirectlyAndTouchesNothingElse) {
  drawTheStage();
  startTrace();
  blitPattern(gStageTable.slots[1].planeOffset, 2);
  // Any service call flushes pending plane writes into a summary line.
  setDrawColour(0);  // the next service call notices the writes
  EXPECT_TRUE(traceLinesStartingWith("setPixel").empty());
  const auto ranges = planeWriteRanges(trace.lines);
  ASSERT_EQ(ranges.size(), 1u);
  EXPECT_GE(ranges[0].first, 6436);
  // The pattern's last row starts 47 lines down, and its 48 pixels fill bytes 0..5, so 6436 + 3760
  // + 5 = 10201 is the highest offset.
  EXPECT_LE(ranges[0].second, 6436 + 47 * 80 + 5);
  EXPECT_TRUE(showsPattern(288, 80, 2));
  // The neighbours that slot 1 borders keep their patterns, so the blit stays inside its
  // six-byte-wide rectangle.
  EXPECT_TRUE(showsPattern(240, 80, 3, [](int x, int y) { return x < 264 && y >= 96; }));
  EXPECT_TRUE(showsPattern(336, 80, 4, [](int x, int y) { return x >= 352 && y >= 96; }));
}

TEST_F(StageTest, ABlitThatWouldLeaveThePlanesOrTheBankWritesNothing) {
  setDrawPage(kStagePage);
  startTrace();
  blitPattern(32000 - 5, 0);  // the last row would run past the planes
  blitPattern(-1, 0);
  blitPattern(0, 23);  // no such pattern
  blitPattern(0, -1);
  setDrawColour(0);
  // All four calls are rejected outright, leaving no partial write.
  EXPECT_TRUE(planeWriteRanges(trace.lines).empty());
  // 32000 - 3760 - 6 = 28234 is x 592 and y 352; its last row fills bytes 31994..31999, ending at
  // pixel (639, 399).
  blitPattern(32000 - 80 * 47 - 6, 0);  // the lowest right-most place that fits
  setDrawColour(0);
  EXPECT_EQ(planeWriteRanges(trace.lines).size(), 1u);
  EXPECT_EQ(machine.pixel(kStagePage, 639, 399), syntheticColour(0, 47, 47));
}

TEST_F(StageTest, ShowStageResetsTheAnimatedPlacesBeforeShowingThePage) {
  drawTheStage();
  // Slot 18 holds pattern 21, so showStage has something to reset there.
  blitPattern(gStageTable.slots[18].planeOffset, 21);
  setDrawPage(0);
  startTrace();
  showStage();
  // Both places are written, slot 1 first, before the page is shown.
  const auto shown = std::find(trace.lines.begin(), trace.lines.end(), "setShownPage 1");
  ASSERT_NE(shown, trace.lines.end());
  // Only summaries before the page is shown are counted.
  const auto ranges = planeWriteRanges({trace.lines.begin(), shown});
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_TRUE(ranges[0].first >= 6436 && ranges[0].second <= 6436 + 47 * 80 + 5);
  EXPECT_TRUE(ranges[1].first >= 14081 && ranges[1].second <= 14081 + 47 * 80 + 5);
  EXPECT_TRUE(showsPattern(288, 80, 1));
  EXPECT_TRUE(showsPattern(8, 176, 19));
  // showStage leaves page 1 both shown and drawn on, though the draw page was set to 0 before it.
  EXPECT_EQ(machine.shownPage(), 1);
  EXPECT_EQ(machine.drawPage(), 1);
}

TEST_F(StageTest, ShowStagePrintsTheCaptionsInTheirColours) {
  // Text left at row 5 must be gone after showStage.
  consoleWrite(ConsoleHandle::standardError, "\x1b[5;5Hleft from the menu");
  showStage();
  EXPECT_EQ(row(1), "   QA TITLE");
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(row(11), "         QUESTION");
  EXPECT_EQ(row(17), "         ANSWER");
  constexpr int kBlue = 1;
  constexpr int kCyan = 5;
  constexpr int kYellow = 6;
  // textCell takes 0-based row and column, so (10, 9) is row 11, column 10.
  const auto title = machine.textCell(0, 3).attribute;
  const auto question = machine.textCell(10, 9).attribute;
  const auto answer = machine.textCell(16, 9).attribute;
  EXPECT_EQ(pc98::attributeColour(title), kBlue);
  EXPECT_EQ(title & pc98::kAttributeReverse, 0);
  EXPECT_EQ(pc98::attributeColour(question), kYellow);
  EXPECT_NE(question & pc98::kAttributeReverse, 0);
  EXPECT_EQ(pc98::attributeColour(answer), kCyan);
  EXPECT_NE(answer & pc98::kAttributeReverse, 0);
  // The attribute is back to the default after each caption.
  EXPECT_EQ(machine.textScreen().attribute(), pc98::kAttributeWhite);
}

TEST_F(StageTest, TheClosingAnimationWavesSevenTimesBetweenEightWaits) {
  drawTheStage();
  showStage();
  startTrace();
  playClosingAnimation();
  setDrawColour(0);
  std::vector<std::string> steps;
  for (const std::string& line : trace.lines) {
    // Each plane summary is flushed by the wait that follows it, so summaries stand for blits
    // between waits.
    if (line.starts_with("wait") || line.starts_with("planes")) {
      steps.push_back(line.starts_with("wait") ? line : "blit");
    }
  }
  std::vector<std::string> expected;
  for (int swap = 0; swap < 7; ++swap) {
    expected.push_back("wait 100000");
    expected.push_back("blit");
  }
  expected.push_back("wait 100000");
  EXPECT_EQ(steps, expected);
  // Every blit stays within slot 18's rectangle, and the animation ends with pattern 21 there
  // while slot 1 keeps pattern 1.
  for (const auto& [first, last] : planeWriteRanges(trace.lines)) {
    EXPECT_GE(first, 14081);
    EXPECT_LE(last, 14081 + 47 * 80 + 5);
  }
  EXPECT_TRUE(showsPattern(8, 176, 21));
  EXPECT_TRUE(showsPattern(288, 80, 1));
}

TEST_F(StageTest, SpinWaitAdvancesTheClockByItsCount) {
  // Zero advances nothing, and large counts add exactly.
  for (std::uint32_t count : {0u, 1u, 96u, 300000u}) {
    SCOPED_TRACE(count);
    const auto before = machine.virtualCounts();
    spinWait(count);
    EXPECT_EQ(machine.virtualCounts() - before, count);
  }
}

}  // namespace
}  // namespace qa98::test
