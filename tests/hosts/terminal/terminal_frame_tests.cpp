#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/shift_jis.h"
#include "hosts/terminal/terminal_frame.h"
#include "machine/console.h"
#include "machine/font_rom.h"
#include "machine/machine.h"
#include "machine/machine_binding.h"
#include "machine/text_screen.h"
#include "present/title_menu.h"
#include "support/shown_screen.h"

namespace {

using qa98::ConsoleHandle;
using qa98::host::ColourDepth;
using qa98::host::TerminalColour;
using qa98::host::TerminalFrame;
using qa98::pc98::Machine;
using qa98::test::ShownCell;
using qa98::test::ShownScreen;

constexpr int kSixteenColourMode = 85;
constexpr int kFilled = 3;
// Colours of the sixteen-colour palette.
constexpr int kBlue = 1;
constexpr int kGreen = 2;
constexpr int kRed = 4;
constexpr int kWhite = 7;

constexpr std::string_view kHalfBlock = "\xe2\x96\x80";
constexpr TerminalColour kBlackRgb{0, 0, 0};
constexpr TerminalColour kWhiteRgb{255, 255, 255};

void fillCells(Machine& machine, int colour, int x1, int y1, int x2, int y2) {
  machine.setDrawColour(colour);
  machine.drawRectangle(kFilled, x1, y1, x2, y2);
}

void write(Machine& machine, std::string_view bytes) {
  machine.consoleWriteBytes(ConsoleHandle::standardOutput, bytes);
}

ShownScreen show(const std::string& frame) {
  ShownScreen shown;
  shown.apply(frame);
  return shown;
}

// The bytes that draw text row `row` (0-based): from its cursor placement up to the next row's.
std::string rowBytes(const std::string& frame, int row) {
  const std::string start = "\x1b[" + std::to_string(row + 1) + ";1H";
  const std::size_t begin = frame.find(start);
  if (begin == std::string::npos) return {};
  const std::size_t end = frame.find("\x1b[" + std::to_string(row + 2) + ";1H", begin);
  return frame.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

TEST(TerminalFrame, DrawsCellsWithTheirLookAndPlacesTheCursor) {
  qa98::pc98::TextScreen screen;
  qa98::pc98::Console console(screen);
  // Yellow reverse "A", then "\" (the yen sign on the machine), then あ in Shift-JIS.
  for (char byte : std::string("\x1b[3;5H\x1b[7;33mA\x1b[m\\\x82\xa0")) {
    console.put(static_cast<std::uint8_t>(byte));
  }
  const std::vector<std::uint8_t> black(qa98::pc98::kComposedRgbBytes);
  const std::string frame = TerminalFrame().render(screen, qa98::host::ComposedPicture(black));
  EXPECT_NE(frame.find("\x1b[3;1H"), std::string::npos);
  // Reverse video: the cell in the text colour, the strokes showing the black graphics.
  EXPECT_NE(frame.find("\x1b[0;38;2;0;0;0;48;2;255;255;0mA"
                       "\x1b[0;38;2;255;255;255;48;2;0;0;0m\xc2\xa5\xe3\x81\x82"),
            std::string::npos);
  // After the double-width character the next cell is placed explicitly.
  EXPECT_NE(frame.find("\xe3\x81\x82\x1b[3;9H"), std::string::npos);
  EXPECT_TRUE(frame.ends_with("\x1b[0m\x1b[3;9H\x1b[?25h"));
}

TEST(TerminalFrame, ShowsTheGraphicsUnderBlankCellsAsHalfBlocks) {
  Machine machine;
  machine.setVideoMode(kSixteenColourMode);
  fillCells(machine, kRed, 0, 0, 15, 7);      // cells 0 and 1: red top half only
  fillCells(machine, kGreen, 16, 0, 23, 15);  // cell 2: all green
  fillCells(machine, kWhite, 24, 0, 27, 15);  // cell 3: white in half its pixels
  fillCells(machine, kBlue, 32, 8, 39, 15);   // cell 4: blue bottom half only
  const std::string frame = TerminalFrame().render(machine);
  // Half the pixels white is half the light: 188 in sRGB, not 128. Cells of one colour are
  // blanks on that colour, black ones included: the terminal's own background never shows.
  std::string expected = "\x1b[1;1H\x1b[0;38;2;255;0;0;48;2;0;0;0m";
  expected += std::string(kHalfBlock) + std::string(kHalfBlock);
  expected += "\x1b[0;38;2;0;255;0;48;2;0;255;0m \x1b[0;38;2;188;188;188;48;2;188;188;188m ";
  expected += "\x1b[0;38;2;0;0;0;48;2;0;0;255m" + std::string(kHalfBlock);
  expected += "\x1b[0;38;2;0;0;0;48;2;0;0;0m" + std::string(75, ' ');
  EXPECT_EQ(rowBytes(frame, 0), expected);
}

TEST(TerminalFrame, TextCellsKeepTheirCharacterOverTheGraphicsTheyLetThrough) {
  Machine machine;
  machine.setVideoMode(kSixteenColourMode);
  fillCells(machine, kBlue, 0, 0, 639, 399);
  write(machine,
        "\x1b[1;1HA"        // plain: the glyph over the blue
        "\x1b[7mR\x1b[m"    // reverse: the strokes show the blue
        "\x1b[8mS\x1b[m"    // secret: the graphics only
        "\x1b[8;4m \x1b[m"  // secret but underlined: a text cell
        "\x82\xa0"          // あ: two columns, one character
        "Z");
  const ShownScreen shown = show(TerminalFrame().render(machine));
  const TerminalColour blue{0, 0, 255};
  const ShownCell expected[] = {
      {"A", kWhiteRgb, blue, false},
      {"R", blue, kWhiteRgb, false},
      {" ", blue, blue, false},
      {" ", kWhiteRgb, blue, true},
      {"\xe3\x81\x82", kWhiteRgb, blue, false},
      {"", kWhiteRgb, blue, false},
      {"Z", kWhiteRgb, blue, false},
  };
  for (int column = 0; column < 7; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(shown.cell(0, column), expected[column]);
  }
  EXPECT_EQ(shown.cell(0, 79).text, " ");  // nothing pushed past the row's end
}

// Every cell names both of its colours, so a light theme shows the same picture as a dark one:
// typed text on black included.
TEST(TerminalFrame, EveryCellSetsItsOwnColours) {
  Machine machine;
  machine.setVideoMode(kSixteenColourMode);
  fillCells(machine, kGreen, 100, 100, 300, 200);
  write(machine, "\x1b[2;1Htyped \x1b[33myellow\x1b[7m reverse \x1b[m\x1b[8msecret");
  for (const ColourDepth depth : {ColourDepth::trueColour, ColourDepth::palette256}) {
    const ShownScreen shown = show(TerminalFrame(depth).render(machine));
    for (int row = 0; row < qa98::pc98::kTextRows; ++row) {
      for (int column = 0; column < qa98::pc98::kTextColumns; ++column) {
        const ShownCell& cell = shown.cell(row, column);
        ASSERT_TRUE(cell.background && cell.foreground) << row << "," << column;
      }
    }
    EXPECT_EQ(shown.cell(1, 0).text, "t");
    EXPECT_EQ(shown.cell(1, 0).foreground, kWhiteRgb);
    EXPECT_EQ(shown.cell(1, 0).background, kBlackRgb);
    EXPECT_EQ(shown.cell(0, 0).background, kBlackRgb);
  }
}

// The menu's marker is thin blue strokes on black: averaged, it would all but vanish (1.3 : 1
// against black); shown, it stands out at least 3 : 1 in blue, in either colour depth.
class MenuMarker : public testing::TestWithParam<ColourDepth> {};

TEST_P(MenuMarker, StandsOutFromTheBlackBesideIt) {
  Machine machine;
  qa98::MachineBinding binding(machine);
  machine.setVideoMode(kSixteenColourMode);
  constexpr int kRow = 4;
  write(machine, "\x1b[5;4HTitle");
  qa98::drawMenuIcon(kBlue, 0, kRow * 16);
  const ShownScreen shown = show(TerminalFrame(GetParam()).render(machine));
  for (int column : {0, 1}) {
    SCOPED_TRACE(column);
    const ShownCell& cell = shown.cell(kRow, column);
    ASSERT_TRUE(cell.background && cell.foreground);
    const TerminalColour lower = *cell.background;
    const TerminalColour upper = cell.text == kHalfBlock ? *cell.foreground : lower;
    for (const TerminalColour half : {upper, lower}) {
      EXPECT_GE(qa98::host::contrastRatio(half, kBlackRgb), 3.0);
      EXPECT_GT(half.blue, half.red);  // still blue
      EXPECT_GT(half.blue, half.green);
    }
    EXPECT_EQ(shown.cell(kRow - 1, column).background, kBlackRgb);
    EXPECT_EQ(shown.cell(kRow + 1, column).background, kBlackRgb);
  }
  EXPECT_EQ(shown.cell(kRow, 2).background, kBlackRgb);
  EXPECT_EQ(shown.cell(kRow, 3).text, "T");
}

INSTANTIATE_TEST_SUITE_P(TerminalFrame, MenuMarker,
                         testing::Values(ColourDepth::trueColour, ColourDepth::palette256),
                         [](const testing::TestParamInfo<ColourDepth>& info) {
                           return info.param == ColourDepth::trueColour ? "TrueColour"
                                                                        : "Palette256";
                         });

// Every double-byte character of the font, put on the screen by the console from its
// Shift-JIS bytes, comes out of the frame as itself: whatever its glyph looks like (those
// whose left half is blank, such as the opening brackets, included). The one glyph that paints
// nothing, the full-width space, lets the graphics through as two blanks, as blanks do.
TEST(TerminalFrame, EveryDoubleByteCharacterOfTheFontComesOutAsItself) {
  qa98::Cp932Converter toUtf8(qa98::Cp932Conversion::toUtf8);
  struct Placed {
    std::string utf8;
    int row;
    int column;
  };
  std::vector<Placed> screenful;
  qa98::pc98::TextScreen screen;
  qa98::pc98::Console console(screen);
  for (char byte : std::string("\x1b[>1h")) console.put(static_cast<std::uint8_t>(byte));
  const std::vector<std::uint8_t> black(qa98::pc98::kComposedRgbBytes);
  int checked = 0;
  const auto checkScreenful = [&] {
    const ShownScreen shown =
        show(TerminalFrame().render(screen, qa98::host::ComposedPicture(black)));
    for (const Placed& placed : screenful) {
      ASSERT_EQ(shown.cell(placed.row, placed.column).text, placed.utf8)
          << "at " << placed.row << "," << placed.column;
      ++checked;
    }
    screenful.clear();
    screen.clearAll();
  };
  for (int row = 1; row <= qa98::pc98::kJisRows; ++row) {
    for (int column = 1; column <= qa98::pc98::kJisColumns; ++column) {
      if (!qa98::pc98::hasFullWidthGlyph(row, column)) continue;
      const qa98::ShiftJisPair pair = qa98::shiftJisFromJis({row, column});
      const std::string bytes{static_cast<char>(pair.lead), static_cast<char>(pair.trail)};
      const std::optional<std::string> utf8 = toUtf8.convert(bytes);
      if (!utf8) continue;  // a glyph the code page has no character for
      const std::uint8_t* glyph = qa98::pc98::fullWidthGlyph(row, column);
      const bool paintsNothing =
          std::all_of(glyph, glyph + 32, [](std::uint8_t line) { return line == 0; });
      const int index = static_cast<int>(screenful.size());
      const int textRow = index / 40;
      const int textColumn = index % 40 * 2;
      std::string place = "\x1b[" + std::to_string(textRow + 1) + ";" +
                          std::to_string(textColumn + 1) + "H" + bytes;
      for (char byte : place) console.put(static_cast<std::uint8_t>(byte));
      screenful.push_back({paintsNothing ? " " : *utf8, textRow, textColumn});
      if (screenful.size() == 40 * 25) checkScreenful();
    }
  }
  checkScreenful();
  EXPECT_GT(checked, 6800);
}

TEST(TerminalFrame, RedrawsOnlyChangedRowsAndEndsAsAFullRedrawWould) {
  Machine machine;
  machine.setVideoMode(kSixteenColourMode);
  write(machine, "\x1b[3;1Hfirst");
  TerminalFrame frame;
  ShownScreen shown;
  shown.apply(frame.render(machine));

  const std::string unchanged = frame.render(machine);
  EXPECT_EQ(unchanged.find(";1H"), std::string::npos) << unchanged;

  fillCells(machine, kGreen, 100, 170, 100, 170);  // one pixel in row 10
  write(machine, "\x1b[21;5Hsecond\x1b[3;1H ");
  const std::string update = frame.render(machine);
  std::vector<int> drawnRows;
  for (int row = 0; row < 25; ++row) {
    if (update.find("\x1b[" + std::to_string(row + 1) + ";1H") != std::string::npos) {
      drawnRows.push_back(row);
    }
  }
  EXPECT_EQ(drawnRows, (std::vector<int>{2, 10, 20}));
  shown.apply(update);
  const ShownScreen fresh = show(TerminalFrame().render(machine));
  EXPECT_TRUE(shown == fresh);
  EXPECT_EQ(shown.cell(20, 4).text, "s");
  EXPECT_EQ(shown.cell(10, 12).text, kHalfBlock);

  // After the terminal may have changed (a resize) it is cleared and every row drawn again.
  frame.redrawAll();
  const std::string again = frame.render(machine);
  EXPECT_NE(again.find("\x1b[2J"), std::string::npos);
  EXPECT_TRUE(show(again) == fresh);
}

// ---- Terminals smaller than the machine's screen ----

struct SmallTerminal {
  const char* name;
  qa98::host::TerminalSize size;
};

class SmallTerminalFrame : public testing::TestWithParam<SmallTerminal> {};

// A terminal too small gets a centred notice of what is needed, what it has and what to do, drawn
// once and inside the terminal (80 × 24 never sees row 25 drawn over row 24); once it is large
// enough, the whole picture comes back.
TEST_P(SmallTerminalFrame, ShowsANoticeUntilTheTerminalIsLargeEnough) {
  const qa98::host::TerminalSize size = GetParam().size;
  Machine machine;
  machine.setVideoMode(kSixteenColourMode);
  write(machine, "\x1b[24;1Hrow 24\x1b[25;1Hrow 25");
  TerminalFrame frame;
  const std::string notice = frame.render(machine, size);
  const std::string needed = "80 x 25";
  const std::string has = std::to_string(size.columns) + " x " + std::to_string(size.rows);
  if (size.columns >= 40) {
    EXPECT_NE(notice.find(needed), std::string::npos) << notice;
    EXPECT_NE(notice.find(has), std::string::npos) << notice;
    EXPECT_NE(notice.find("Enlarge it"), std::string::npos) << notice;
  }
  EXPECT_EQ(notice.find("row 2"), std::string::npos);
  // Every placement inside the terminal, and no line longer than it is wide.
  for (std::size_t at = notice.find("\x1b["); at != std::string::npos;
       at = notice.find("\x1b[", at + 1)) {
    const std::size_t end = notice.find_first_of("HJmhl", at + 2);
    if (notice[end] != 'H') continue;
    const int row = std::stoi(notice.substr(at + 2));
    const int column = std::stoi(notice.substr(notice.find(';', at) + 1));
    EXPECT_LE(row, size.rows);
    const std::size_t next = notice.find('\x1b', end);
    const std::size_t length = (next == std::string::npos ? notice.size() : next) - end - 1;
    EXPECT_LE(column - 1 + static_cast<int>(length), size.columns);
    if (size.rows >= 2) {  // centred
      EXPECT_GE(row, (size.rows - 2) / 2);
      EXPECT_LE(row, (size.rows + 2) / 2 + 1);
    }
  }
  EXPECT_EQ(frame.render(machine, size), "");  // nothing new to say

  const std::string picture = frame.render(machine, qa98::host::kMachineScreenSize);
  EXPECT_NE(picture.find("\x1b[2J"), std::string::npos);
  const ShownScreen shown = show(picture);
  EXPECT_EQ(shown.text(23).substr(0, 6), "row 24");
  EXPECT_EQ(shown.text(24).substr(0, 6), "row 25");
}

INSTANTIATE_TEST_SUITE_P(TerminalFrame, SmallTerminalFrame,
                         testing::Values(SmallTerminal{"EightyByTwentyFour", {80, 24}},
                                         SmallTerminal{"SeventyNineByTwentyFive", {79, 25}},
                                         SmallTerminal{"FortyByTen", {40, 10}},
                                         SmallTerminal{"TenByOne", {10, 1}}),
                         [](const testing::TestParamInfo<SmallTerminal>& info) {
                           return info.param.name;
                         });

// ---- Colours for terminals without 24-bit colour ----

TEST(TerminalPalette, TrueColourOnlyWhereTheTerminalSaysSo) {
  using qa98::host::colourDepthFromEnvironment;
  EXPECT_EQ(colourDepthFromEnvironment("truecolor"), ColourDepth::trueColour);
  EXPECT_EQ(colourDepthFromEnvironment("24bit"), ColourDepth::trueColour);
  EXPECT_EQ(colourDepthFromEnvironment(nullptr), ColourDepth::palette256);
  EXPECT_EQ(colourDepthFromEnvironment(""), ColourDepth::palette256);
  EXPECT_EQ(colourDepthFromEnvironment("yes"), ColourDepth::palette256);
}

TEST(TerminalPalette, NearestOfTheCubeAndTheGreyRamp) {
  struct Case {
    TerminalColour colour;
    int index;
  };
  const Case cases[] = {
      {{0, 0, 0}, 16},        {{255, 255, 255}, 231}, {{0, 0, 255}, 21},
      {{255, 0, 0}, 196},     {{255, 255, 0}, 226},   {{128, 128, 128}, 244},
      {{136, 136, 136}, 102}, {{100, 0, 0}, 52},      {{12, 12, 12}, 232},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(qa98::host::nearestPaletteIndex(c.colour), c.index);
  }
}

TEST(TerminalPalette, FramesUseThePaletteWhenAskedTo) {
  Machine machine;
  machine.setVideoMode(kSixteenColourMode);
  fillCells(machine, kRed, 0, 0, 639, 399);
  write(machine, "\x1b[1;1H\x1b[36mcyan");
  const std::string frame = TerminalFrame(ColourDepth::palette256).render(machine);
  EXPECT_EQ(frame.find(";2;"), std::string::npos);
  EXPECT_NE(frame.find("\x1b[0;38;5;51;48;5;196mcyan"), std::string::npos) << rowBytes(frame, 0);
}

}  // namespace
