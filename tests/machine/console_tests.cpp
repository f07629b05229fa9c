// The console's escape sequences, control bytes, Shift-JIS cells, pending wrap and scrolling,
// checked on the text screen as it reads.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/text_snapshot.h"

namespace {

using qa98::ConsoleHandle;
using qa98::pc98::Machine;

// Rows of the snapshot, without the blank ones at the end.
std::vector<std::string> shownRows(const Machine& machine) {
  // Splits the snapshot text at newlines and drops empty rows from the end only, so blank rows
  // between written ones stay as empty strings.
  std::vector<std::string> rows;
  std::istringstream text(qa98::pc98::textSnapshotRows(machine.textScreen()));
  for (std::string row; std::getline(text, row);) rows.push_back(row);
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

struct ConsoleCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> rows;  // the screen's rows from the top, trailing blank rows left out
  int cursorRow;                  // 1-based, as the console counts
  int cursorColumn;
};

std::ostream& operator<<(std::ostream& stream, const ConsoleCase& item) {
  return stream << item.name;
}

// Builds lastRow − 1 empty rows and then last, so rowsWithLast("z", 3) is {"", "", "z"}; every row
// above the last is expected blank.
std::vector<std::string> rowsWithLast(const std::string& last, int lastRow) {
  std::vector<std::string> rows(lastRow - 1);
  rows.push_back(last);
  return rows;
}

class ConsoleTest : public testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleTest, LeavesTheScreenAndCursorAsTheMachineDoes) {
  const ConsoleCase& item = GetParam();
  Machine machine;
  machine.setVideoMode(85);  // function-key row hidden: 25 rows for text
  machine.consoleWriteBytes(ConsoleHandle::standardError, item.bytes);
  EXPECT_EQ(shownRows(machine), item.rows);
  // The machine counts rows and columns from 0 and the cases from 1, hence the + 1.
  EXPECT_EQ(machine.cursorRow() + 1, item.cursorRow);
  EXPECT_EQ(machine.cursorColumn() + 1, item.cursorColumn);
}

const std::string k80 = std::string(80, 'x');

// Traces: "\x1b[;5Ha" puts a at row 1, column 5, then "\x1b[0;0H" homes and b overwrites column 1,
// leaving the cursor at 2. In "ab\tc\td" the tabs go from column 3 to 9 and from 10 to 17, so the
// cursor ends at 18. After ESC = each of the two bytes minus 0x20 is a 0-based row and column, so
// 0x22, 0x25 give row 3, column 6. A write at column 80 leaves a pending wrap: only a further
// printable byte wraps, while CR, LF or a cursor sequence act without an extra line.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ConsoleTest,
    testing::Values(
        ConsoleCase{"PlainBytes", "abc", {"abc"}, 1, 4},
        ConsoleCase{"CursorPlacement", "\x1b[12;11Hab", rowsWithLast("          ab", 12), 12, 13},
        ConsoleCase{"PlacementWithF", "\x1b[2;3fz", {"", "  z"}, 2, 4},
        ConsoleCase{"MissingAndZeroMeanOne", "\x1b[;5Ha\x1b[0;0Hb", {"b   a"}, 1, 2},
        ConsoleCase{"PlacementClamped", "\x1b[99;999Hz",
                    rowsWithLast(std::string(79, ' ') + "z", 25), 25, 80},
        ConsoleCase{"HugeParameterClamped", "\x1b[99999999999999;2Hz", rowsWithLast(" z", 25), 25,
                    3},
        ConsoleCase{"EraseToEndOfLine", "abcdef\x1b[1;3H\x1b[K", {"ab"}, 1, 3},
        ConsoleCase{"EraseStartOfLine", "abcdef\x1b[1;3H\x1b[1K", {"   def"}, 1, 3},
        ConsoleCase{"EraseWholeLine", "abcdef\x1b[1;3H\x1b[2K", {}, 1, 3},
        ConsoleCase{"EraseToEndOfScreen", "ab\r\ncd\r\nef\x1b[2;2H\x1b[J", {"ab", "c"}, 2, 2},
        ConsoleCase{"EraseWholeScreenHomes", "ab\r\ncd\x1b[2J", {}, 1, 1},
        ConsoleCase{"EscapeStarClears", "ab\x1b*", {}, 1, 1},
        ConsoleCase{"SubClears", "ab\x1a", {}, 1, 1},
        ConsoleCase{"RecordSeparatorHomes", "ab\x1ez", {"zb"}, 1, 2},
        ConsoleCase{
            "CursorMoves", "\x1b[5;5H\x1b[2A\x1b[3C\x1b[B\x1b[4Dz", {"", "", "", "   z"}, 4, 5},
        ConsoleCase{"CursorMovesStopAtEdges", "\x1b[9A\x1b[9Dz", {"z"}, 1, 2},
        ConsoleCase{"SaveAndRestore", "\x1b[3;4H\x1b[s\x1b[1;1Ha\x1b[uz", {"a", "", "   z"}, 3, 5},
        ConsoleCase{"DirectPosition", "\x1b=\x22\x25z", {"", "", "     z"}, 3, 7},
        ConsoleCase{"CarriageReturnAndLineFeed", "abc\rd\ne", {"dbc", "e"}, 2, 2},
        ConsoleCase{"Backspace", "abc\b\bz", {"azc"}, 1, 3},
        ConsoleCase{"TabToMultipleOfEight", "ab\tc\td", {"ab      c       d"}, 1, 18},
        ConsoleCase{
            "UnknownSequencesDropped", "\x1b[5za\x1bQb\x1b[1;2;3;4;5;6;7;8;9;10xc", {"abc"}, 1, 4},
        ConsoleCase{"ControlByteBreaksSequence", "\x1b[3\rab", {"ab"}, 1, 3},
        ConsoleCase{"OtherControlBytesShowNothing",
                    "a\x01\x02\x1f"
                    "b",
                    {"ab"},
                    1,
                    3},
        ConsoleCase{"BackslashAndTildeAsTheMachineDraws", "\\~", {"\xc2\xa5\xe2\x80\xbe"}, 1, 3},
        ConsoleCase{"HalfWidthKatakana", "\xb1\xdf", {"\xef\xbd\xb1\xef\xbe\x9f"}, 1, 3},
        ConsoleCase{"DoubleByteOverTwoCells", "\x82\xa0z", {"\xe3\x81\x82z"}, 1, 4},
        ConsoleCase{"CodeBeyondTheFontReadsAsReplacement", "\xfa\x40", {"\xef\xbf\xbd"}, 1, 3},
        ConsoleCase{"LeadByteWithoutTrail",
                    "\x82\x0d"
                    "a",
                    {"a"},
                    1,
                    2},
        ConsoleCase{"LeadByteBeforeAscii", "\x82 a", {"\xef\xbf\xbd a"}, 1, 4},
        ConsoleCase{
            "DoubleByteStraddlingGoesToNextLine", "\x1b[1;80H\x82\xa0", {"", "\xe3\x81\x82"}, 2, 3},
        ConsoleCase{"DoubleByteEndingAtColumn80Waits", "\x1b[25;79H\x82\xa0",
                    rowsWithLast(std::string(78, ' ') + "\xe3\x81\x82", 25), 25, 80},
        ConsoleCase{"PendingWrapDoesNotScroll", "\x1b[25;78Habc",
                    rowsWithLast(std::string(77, ' ') + "abc", 25), 25, 80},
        ConsoleCase{"CursorSequenceCancelsWrap", "\x1b[25;80Ha\x1b[25;1Hb",
                    rowsWithLast("b" + std::string(78, ' ') + "a", 25), 25, 2},
        ConsoleCase{"FullLineThenCrLfMovesOneLine", k80 + "\r\nz", {k80, "z"}, 2, 2},
        ConsoleCase{"LineFeedOnLastRowScrolls", "top\x1b[25;1Hbottom\n", rowsWithLast("bottom", 24),
                    25, 1}));

// Writing a at column 80 of the last row only leaves a wrap pending. b then causes the line feed,
// which scrolls every row up one: a ends on index 23, b starts index 24, and all 25 rows are
// non-blank.
TEST(ConsoleScrolling, PendingWrapThenByteScrollsUpOneLine) {
  Machine machine;
  machine.setVideoMode(85);
  machine.consoleWriteBytes(ConsoleHandle::standardError, "top\x1b[25;80Hab");
  const std::vector<std::string> rows = shownRows(machine);
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], "");  // "top" scrolled away
  EXPECT_EQ(rows[23], std::string(79, ' ') + "a");
  EXPECT_EQ(rows[24], "b");
}

TEST(ConsoleOutput, NewlineGoesOutAsCarriageReturnAndLineFeedOnBothHandles) {
  // A fresh Machine for each handle keeps the two runs apart; def starting at column 1 shows the
  // carriage return that was added.
  for (ConsoleHandle handle : {ConsoleHandle::standardOutput, ConsoleHandle::standardError}) {
    Machine machine;
    machine.setVideoMode(85);
    machine.consoleWriteBytes(handle, "abc\ndef");
    EXPECT_EQ(shownRows(machine), (std::vector<std::string>{"abc", "def"}));
  }
}

// Row 25 is held to the last text row. That is index 23 while the function-key row takes the
// bottom line, and index 24 once ESC [>1h hides it.
TEST(ConsoleOutput, FunctionKeyRowTakesTheLastRowWhileShown) {
  Machine machine;  // at reset the function-key row is shown: 24 rows for text
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\x1b[25;1Hz");
  EXPECT_EQ(machine.cursorRow(), 23);
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\x1b[>1h\x1b[25;1Hz");
  EXPECT_EQ(machine.cursorRow(), 24);
}

// The port write between the bytes must not flush the waiting lead byte. The cell at 0-based row
// 11, column 10 stays a space, 0x20, until the trail byte comes. The two-cell character then
// leaves the cursor at 0-based column 12.
TEST(ConsoleOutput, DoubleByteCharacterSentByteByByteShowsOnceBothHaveArrived) {
  Machine machine;
  machine.setVideoMode(85);
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\x1b[12;11H\x82");
  machine.writePort(0x37, 6);  // a click between the two bytes, as when typing
  EXPECT_EQ(machine.textCell(11, 10).code, 0x20);
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\xa0");
  EXPECT_EQ(shownRows(machine).back(), "          \xe3\x81\x82");
  EXPECT_EQ(machine.cursorColumn(), 12);
}

// ESC [>3h limits text to 20 rows, so row 25 is held to index 19; ESC [>3l gives back all 25 rows
// in mode 85.
TEST(ConsoleOutput, TwentyLineModeLimitsTheRows) {
  Machine machine;
  machine.setVideoMode(85);
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\x1b[>3h\x1b[25;1H");
  EXPECT_EQ(machine.cursorRow(), 19);
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\x1b[>3l\x1b[25;1H");
  EXPECT_EQ(machine.cursorRow(), 24);
}

// The cursor is visible at reset; ESC [>5h hides it and ESC [>5l shows it again.
TEST(ConsoleOutput, CursorVisibilitySequences) {
  Machine machine;
  EXPECT_TRUE(machine.isCursorVisible());
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\x1b[>5h");
  EXPECT_FALSE(machine.isCursorVisible());
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\x1b[>5l");
  EXPECT_TRUE(machine.isCursorVisible());
}

// Both cells of the character keep its code; the right cell's code differs from the left's by 0x80
// (0x2284 − 0x2204).
TEST(ConsoleOutput, DoubleByteCellsHoldTheJisCodeInBothHalves) {
  Machine machine;
  machine.setVideoMode(85);
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\x82\xa0");  // あ, JIS 2422
  EXPECT_EQ(machine.textCell(0, 0).code, 0x2204);
  EXPECT_EQ(machine.textCell(0, 1).code, 0x2284);
}

TEST(ConsoleOutput, LoneHalfOfADoubleByteCharacterReadsAsReplacement) {
  Machine machine;
  machine.setVideoMode(85);
  // z overwrites cell 1, the right half of the first character. The left half left alone then
  // reads as the replacement character, and the second character in cells 2–3 is untouched.
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\x82\xa0\x82\xa0\x1b[1;2Hz");
  EXPECT_EQ(shownRows(machine), (std::vector<std::string>{"\xef\xbf\xbdz\xe3\x81\x82"}));
}

// The bell's time must be at least 1000 counts × 5000 ns = 5 000 000 ns. takeBells hands the
// events over and leaves none behind, so the second call returns an empty list.
TEST(ConsoleOutput, BellIsRecordedWithItsTime) {
  Machine machine;
  machine.advanceClock(1000);
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\a");
  std::vector<qa98::pc98::BellEvent> bells;
  machine.takeBells(bells);
  ASSERT_EQ(bells.size(), 1u);
  EXPECT_GE(bells[0].nanoseconds, 1000u * 5000u);
  machine.takeBells(bells);
  EXPECT_TRUE(bells.empty());
}

// colour is the attribute's colour number, and reverse and shown are its two flag bits; shown is
// false for the secret rendition.
struct AttributeCase {
  const char* name;
  std::string sequence;
  int colour;
  bool reverse;
  bool shown;
};

std::ostream& operator<<(std::ostream& stream, const AttributeCase& item) {
  return stream << item.name;
}

// In the cases, each ESC [ … m starts over from white with no flags, and 0 inside a sequence
// resets what came before it. 41 gives its colour reversed, 8 and 16 clear shown, and unknown
// values such as 99 are skipped.
class AttributeTest : public testing::TestWithParam<AttributeCase> {};

TEST_P(AttributeTest, SetsColourReverseAndSecret) {
  const AttributeCase& item = GetParam();
  Machine machine;
  machine.setVideoMode(85);
  machine.consoleWriteBytes(ConsoleHandle::standardError, item.sequence + "a");
  // The rendition in force when a is written is stored in the attribute of cell (0, 0).
  const std::uint8_t attribute = machine.textCell(0, 0).attribute;
  EXPECT_EQ(qa98::pc98::attributeColour(attribute), item.colour);
  EXPECT_EQ((attribute & qa98::pc98::kAttributeReverse) != 0, item.reverse);
  EXPECT_EQ((attribute & qa98::pc98::kAttributeShown) != 0, item.shown);
}

// Colour numbers: 1 blue, 2 red, 3 magenta, 4 green, 5 cyan, 6 yellow, 7 white.
INSTANTIATE_TEST_SUITE_P(
    Rendition, AttributeTest,
    testing::Values(AttributeCase{"Default", "", 7, false, true},
                    AttributeCase{"Green", "\x1b[32m", 4, false, true},
                    AttributeCase{"Yellow", "\x1b[33m", 6, false, true},
                    AttributeCase{"Blue", "\x1b[34m", 1, false, true},
                    AttributeCase{"Cyan", "\x1b[36m", 5, false, true},
                    AttributeCase{"ReverseYellow", "\x1b[7;33m", 6, true, true},
                    AttributeCase{"ReverseCyan", "\x1b[7;36m", 5, true, true},
                    AttributeCase{"EachSequenceStartsFromWhite", "\x1b[7m\x1b[33m", 6, false, true},
                    AttributeCase{"ResetToWhite", "\x1b[7;33m\x1b[m", 7, false, true},
                    AttributeCase{"ZeroResetsWithinSequence", "\x1b[7;33;0m", 7, false, true},
                    AttributeCase{"BackgroundIsColourReversed", "\x1b[41m", 2, true, true},
                    AttributeCase{"AliasOfRed", "\x1b[17m", 2, false, true},
                    AttributeCase{"AliasOfWhite", "\x1b[23m", 7, false, true},
                    AttributeCase{"Secret", "\x1b[8m", 7, false, false},
                    AttributeCase{"SecretSixteen", "\x1b[16;35m", 3, false, false},
                    AttributeCase{"UnknownParameterIgnored", "\x1b[99;32m", 4, false, true}));

}  // namespace
