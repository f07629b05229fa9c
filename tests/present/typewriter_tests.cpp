/*
 * Tests how the typewriter shows one line of a line table at an answer position: which console
 * writes, buzzer clicks and waits it traces, and where the text and cursor end up. Each test opens
 * a small table, prepares the screen, starts tracing and calls typeLine with a line index and a
 * position. Position p types on row 12 + p from column 11, and positions past 12 move the area up
 * instead. Writes made before startTrace set up the screen without showing in the trace.
 */
#include <gtest/gtest.h>

#include "content/line_table.h"
#include "present/typewriter.h"
#include "program_base/wait_factor.h"
#include "support/click_trace.h"
#include "support/present_fixture.h"

namespace qa98::test {
namespace {

class TypewriterTest : public PresentTest {};

TEST_F(TypewriterTest, SendsEachByteThenClicksThenDelaysAndNeverClicksForASpace) {
  openLines({"\x82\xa0", "ab c", "", "", "", "/"});
  // With a factor of 3, each byte is followed by "wait 300", which is the factor times 100.
  gWaitFactor = 3;
  startTrace();
  typeLine(1, 0);

  // Rows and columns in the escape count from one. Position 0 erases row 12 from column 11 to the
  // line end before any byte is sent.
  std::vector<std::string> expected = {R"(write 2 "\x1b[12;11H\x1b[K")"};
  for (const char byte : std::string("ab c")) {
    expected.push_back(std::string("write 2 \"") + byte + "\"");
    if (byte != ' ') appendClick(expected);
    expected.push_back("wait 300");
  }
  EXPECT_EQ(trace.lines, expected);
  EXPECT_EQ(row(12), "          ab c");
  // The cursor readings count from zero. Row 12 reads 11, and after four bytes starting at column
  // 11 (index 10) the column reads 14.
  EXPECT_EQ(machine.cursorRow(), 11);
  EXPECT_EQ(machine.cursorColumn(), 14);
}

struct DelayCase {
  std::int32_t waitFactor;
  int delaysPerByte;  // "wait <factor × 100>" lines per byte
};

class TypewriterDelayTest : public PresentTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(TypewriterDelayTest, AddsThePerByteDelayOnlyAboveOne) {
  openLines({"\x82\xa0", "xyz", "", "", "", "/"});
  gWaitFactor = GetParam().waitFactor;
  startTrace();
  typeLine(1, 0);
  const auto waits = traceLinesStartingWith("wait ");
  // Each click traces 64 waits: 32 after switching the buzzer on and 32 after switching it off.
  // Three bytes therefore give 192 waits before any per-byte delay.
  const auto clickWaits = 3 * 64;
  ASSERT_EQ(static_cast<int>(waits.size()), clickWaits + 3 * GetParam().delaysPerByte);
  if (GetParam().delaysPerByte > 0) {
    EXPECT_EQ(waits.back(), "wait " + std::to_string(GetParam().waitFactor * 100));
  }
}

// Factors of 1 or below add no per-byte wait. Factors 2 and 9999 add one wait per byte, and for 2
// the last wait reads "wait 200".
INSTANTIATE_TEST_SUITE_P(WaitFactors, TypewriterDelayTest,
                         ::testing::Values(DelayCase{-5, 0}, DelayCase{0, 0}, DelayCase{1, 0},
                                           DelayCase{2, 1}, DelayCase{9999, 1}),
                         [](const auto& info) {
                           // Test names allow only letters, digits and underscores, so a factor of
                           // -5 is named Minus5.
                           const auto factor = info.param.waitFactor;
                           return factor < 0 ? "Minus" + std::to_string(-factor)
                                             : std::to_string(factor);
                         });

TEST_F(TypewriterTest, ClicksTwiceForADoubleByteCharacterIncludingTheIdeographicSpace) {
  // "あ" and the double-byte space.
  openLines({"\x82\xa0", "\x82\xa0\x81\x40", "", "", "", "/"});
  startTrace();
  typeLine(1, 1);
  // Each of the four bytes clicks, giving 128 switch-on lines, so the silent-space rule covers
  // only the single-byte space. The writes are the erase plus one per byte.
  EXPECT_EQ(traceLinesStartingWith("writePort 0x37 0x06").size(), 4u * 32u);
  EXPECT_EQ(traceLinesStartingWith("write 2 ").size(), 1u + 4u);
  EXPECT_EQ(row(13), "          あ　");
}

TEST_F(TypewriterTest, AnEmptyLineOnlyErasesItsRowFromColumnEleven) {
  openLines({"\x82\xa0", "q", "", "", "", "/"});
  consoleWrite(ConsoleHandle::standardError, "\x1b[14;1HLEFT OF ELEVEN and more");
  startTrace();
  // The prefilled text spans both sides of column 11. Only the part from column 11 on is erased,
  // which leaves the first ten characters.
  typeLine(2, 2);
  EXPECT_EQ(trace.lines, std::vector<std::string>{R"(write 2 "\x1b[14;11H\x1b[K")"});
  EXPECT_EQ(row(14), "LEFT OF EL");
}

TEST_F(TypewriterTest, PositionTwelveTypesOnRowTwentyFourWithoutMovingTheArea) {
  openLines({"\x82\xa0", "q", "", "", "", "/", "above", "last"});
  consoleWrite(ConsoleHandle::standardError, "\x1b[23;11Hstays");
  // Position 12 is the last row that is typed in place.
  typeLine(7, 12);
  EXPECT_EQ(row(23), "          stays");
  EXPECT_EQ(row(24), "          last");
}

TEST_F(TypewriterTest, PositionThirteenMovesTheAnswerAreaUpThenTypesOnRowTwentyFour) {
  std::vector<std::string> lines = {"\x82\xa0", "q", "", "", "", "/"};
  for (int index = 1; index <= 9; ++index) lines.push_back("answer " + std::to_string(index));
  openLines(lines);
  for (int row = 18; row <= 24; ++row) {
    consoleWrite(ConsoleHandle::standardError, "\x1b[%d;11Hold row %d with a long tail", row, row);
  }
  startTrace();
  // Index 14 is "answer 9". Rows 18 to 23 receive the six lines before it, indexes 8 to 13
  // ("answer 3" to "answer 8"), and the long tails written there beforehand must be erased. Seven
  // of the eight bytes of "answer 9" click, because the space is silent.
  typeLine(14, 14);  // "answer 9"
  for (int offset = 0; offset < 6; ++offset) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(row(18 + offset), "          answer " + std::to_string(3 + offset));
  }
  EXPECT_EQ(row(24), "          answer 9");
  // The six lines above come out whole and silent; only the new line clicks.
  EXPECT_EQ(traceLinesStartingWith("writePort 0x37 0x06").size(), 7u * 32u);
}

// Slots before the table's start read as empty lines rather than memory before it.
TEST_F(TypewriterTest, AScrollNearTheTableStartShowsOnlyRealSlots) {
  openLines({"\x82\xa0", "q1", "q2", "", "", "/"});
  // Position 13 on index 2 needs the six slots at indexes -4 to 1. The four negative slots come
  // out as blank rows 18 to 21, index 0 appears on row 22 in UTF-8, and index 1 follows on row 23.
  typeLine(2, 13);
  for (int blank = 18; blank <= 21; ++blank) EXPECT_EQ(row(blank), "") << blank;
  EXPECT_EQ(row(22), "          \xe3\x81\x82");
  EXPECT_EQ(row(23), "          q1");
  EXPECT_EQ(row(24), "          q2");
}

TEST_F(TypewriterTest, TheLongestLineEndsInColumnSeventyNine) {
  // Position 3 types on row 15. Its 69 bytes start at column 11 and end exactly in column 79, the
  // zero-based cursor then reads 79, and row 16 stays empty because nothing wrapped.
  const std::string longest(69, 'x');
  openLines({"\x82\xa0", longest, "", "", "", "/"});
  typeLine(1, 3);
  EXPECT_EQ(row(15), std::string(10, ' ') + longest);
  EXPECT_EQ(machine.cursorRow(), 14);
  EXPECT_EQ(machine.cursorColumn(), 79);
  EXPECT_EQ(row(16), "");
}

}  // namespace
}  // namespace qa98::test
