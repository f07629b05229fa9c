// The generations hosts draw by: which text rows a view must draw again after each kind of
// change, and the composer drawing only those rows.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/shown_generations.h"

namespace {

using qa98::ConsoleHandle;
using qa98::pc98::Machine;
using qa98::pc98::ShownGenerations;
using qa98::pc98::TextRowSet;

// Builds a set with the given zero-based text rows marked.
TextRowSet rowsOf(std::initializer_list<int> rows) {
  TextRowSet set;
  for (int row : rows) set.set(static_cast<std::size_t>(row));
  return set;
}

// One parameter of RowsToDrawAgain. It holds a name, which also becomes the test's name and so
// uses underscores, the change to make, and the rows a view must draw again after that change.
struct ChangeCase {
  std::string name;
  std::function<void(Machine&)> change;
  TextRowSet expected;
};

// Lets gtest print a failing parameter by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const ChangeCase& change) {
  return out << change.name;
}

class RowsToDrawAgain : public testing::TestWithParam<ChangeCase> {};

TEST_P(RowsToDrawAgain, AfterTheChange) {
  Machine machine;
  // Mode 85 plus a line of text gives every case a screen with graphics on and text in row 4
  // before the change is made.
  machine.setVideoMode(85);
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\x1b[5;1Hhello");
  ShownGenerations shown;
  // The first take reports every row and the second reports none, so a take uses up what it
  // reports. The checks after the change hold it to the same rule.
  EXPECT_TRUE(shown.takeChangedRows(machine).all()) << "the first view draws every row";
  EXPECT_TRUE(shown.takeChangedRows(machine).none());
  GetParam().change(machine);
  EXPECT_EQ(shown.takeChangedRows(machine), GetParam().expected);
  EXPECT_TRUE(shown.takeChangedRows(machine).none());
}

INSTANTIATE_TEST_SUITE_P(
    Machine, RowsToDrawAgain,
    testing::Values(ChangeCase{"a_character",
                               [](Machine& m) {
                                 // Rows and columns in the escape sequence count from 1, so row 3
                                 // is index 2, the only row expected.
                                 m.consoleWriteBytes(ConsoleHandle::standardError, "\x1b[3;4Hx");
                               },
                               rowsOf({2})},
                    ChangeCase{"a_double_byte_character_wrapping_to_the_next_row",
                               [](Machine& m) {
                                 // The cursor is placed at column 80, the last column, on row
                                 // index 6. The case expects only row 7 to be marked and not the
                                 // cursor's own row.
                                 m.consoleWriteBytes(ConsoleHandle::standardError,
                                                     "\x1b[7;80H\x88\x9f");
                               },
                               rowsOf({7})},
                    ChangeCase{"erasing_to_the_end_of_the_screen",
                               [](Machine& m) {
                                 // Erasing from row 23, column 5 to the end of the screen marks
                                 // indexes 22 to 24, the last three of the 25 rows.
                                 m.consoleWriteBytes(ConsoleHandle::standardError,
                                                     "\x1b[23;5H\x1b[J");
                               },
                               rowsOf({22, 23, 24})},
                    ChangeCase{"a_cursor_move_alone",
                               [](Machine& m) {
                                 // Moving the cursor without writing marks no row.
                                 m.consoleWriteBytes(ConsoleHandle::standardError, "\x1b[9;9H");
                               },
                               TextRowSet()},
                    ChangeCase{"drawing_on_the_shown_page", [](Machine& m) { m.setPixel(1, 1); },
                               TextRowSet().set()},
                    ChangeCase{"drawing_on_the_hidden_page",
                               [](Machine& m) {
                                 // Drawing on page 1 while page 0 is shown marks no row.
                                 m.setDrawPage(1);
                                 m.drawRectangle(3, 0, 0, 9, 9);
                               },
                               TextRowSet()},
                    ChangeCase{"showing_the_other_page", [](Machine& m) { m.setShownPage(1); },
                               TextRowSet().set()},
                    ChangeCase{"writes_through_the_planes_at_the_next_service",
                               [](Machine& m) {
                                 // A direct write to a plane byte is expected to show up only once
                                 // advanceClock runs. Like setPixel on the shown page, it then
                                 // marks every row.
                                 m.drawPagePlanes().plane[0][100] = 0xff;
                                 m.advanceClock(1);
                               },
                               TextRowSet().set()},
                    ChangeCase{"writes_through_the_planes_of_the_hidden_page",
                               [](Machine& m) {
                                 // The same plane write on the hidden page marks nothing, even
                                 // after the clock advances.
                                 m.setDrawPage(1);
                                 m.drawPagePlanes().plane[0][100] = 0xff;
                                 m.advanceClock(1);
                               },
                               TextRowSet()}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// After forget, the next take acts like a first view and reports every row.
TEST(ShownGenerations, AViewThatForgetsDrawsEveryRowAgain) {
  Machine machine;
  ShownGenerations shown;
  shown.takeChangedRows(machine);
  shown.forget();
  EXPECT_TRUE(shown.takeChangedRows(machine).all());
}

TEST(Compose, RowsAloneAndThirtyTwoBitPixelsMatchTheWholePicture) {
  Machine machine;
  // The picture puts a filled rectangle under text with reverse and colour attributes and a
  // double-byte character in row 1, plus a z in row 24. Both requested rows therefore hold text
  // over graphics.
  machine.setVideoMode(85);
  machine.setDrawColour(9);
  machine.drawRectangle(3, 3, 5, 600, 390);
  machine.consoleWriteBytes(ConsoleHandle::standardError,
                            "\x1b[2;3H\x1b[7;33mab\x88\x9f\x1b[m\x1b[25;70Hz");
  std::vector<std::uint8_t> whole(qa98::pc98::kComposedRgbBytes);
  machine.composeRgb(std::span<std::uint8_t, qa98::pc98::kComposedRgbBytes>(whole));

  // The 0x55 fill marks bytes that composeRgbRows must leave alone; every row not requested must
  // still hold it afterwards.
  std::vector<std::uint8_t> rows(qa98::pc98::kComposedRgbBytes, 0x55);
  machine.composeRgbRows(std::span<std::uint8_t, qa98::pc98::kComposedRgbBytes>(rows),
                         rowsOf({1, 24}));
  // Each text row covers 16 pixel lines of 640 pixels at three bytes per pixel: 640 * 16 * 3 =
  // 30720 bytes. The 25 rows make up 400 lines.
  const std::size_t rowBytes = std::size_t{640} * 16 * 3;
  for (int row = 0; row < 25; ++row) {
    const bool drawn = row == 1 || row == 24;
    for (std::size_t byte = row * rowBytes; byte < (row + 1) * rowBytes; ++byte) {
      ASSERT_EQ(rows[byte], drawn ? whole[byte] : 0x55) << "row " << row << " byte " << byte;
    }
  }

  // Going by the expected value below, the first byte of each RGB triple goes to shift 0, the
  // second to 8 and the third to 16, and 0xff000000 is ORed into every word.
  const qa98::pc98::PixelFormat format{0, 8, 16, 0xff000000};
  std::vector<std::uint32_t> words(qa98::pc98::kScreenPixels);
  machine.composePixelRows(std::span<std::uint32_t, qa98::pc98::kScreenPixels>(words), format,
                           TextRowSet().set());
  // With every row requested, each 32-bit word must equal the matching triple of the whole
  // picture, repacked.
  for (std::size_t pixel = 0; pixel < words.size(); ++pixel) {
    const std::uint32_t expected = 0xff000000u | whole[pixel * 3] |
                                   std::uint32_t{whole[pixel * 3 + 1]} << 8 |
                                   std::uint32_t{whole[pixel * 3 + 2]} << 16;
    ASSERT_EQ(words[pixel], expected) << "pixel " << pixel;
  }
}

}  // namespace
