/*
 * Tests the terminal host in two halves. TerminalInput turns raw terminal bytes into machine keys
 * and holds back an escape sequence that may still be incomplete until more bytes arrive or
 * flushPending releases it. TerminalFrame turns the text screen, and the graphics beneath it, into
 * ANSI output. The frame tests set up a Machine in sixteen-colour mode, draw filled rectangles and
 * write console bytes, then render and inspect the result. They either slice one row's bytes with
 * rowBytes or replay the whole frame through ShownScreen, a small terminal model that tracks each
 * cell's character and colours. One TerminalFrame rendered repeatedly remembers the rows it has
 * drawn, so later renders send only changed rows.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/terminal/terminal_frame.h"
#include "platform/host/terminal/terminal_input.h"
#include "platform/machine_binding.h"
#include "platform/pc98/console.h"
#include "platform/pc98/machine.h"
#include "platform/pc98/text_screen.h"
#include "present/title_menu.h"

namespace {

using qa98::host::TerminalKey;

// Builds a character key from the machine's character code and its key number; tests compare both
// bytes.
TerminalKey key(std::uint8_t code, std::uint8_t scanCode) {
  return {TerminalKey::Kind::character, code, scanCode};
}
// Ctrl-C decodes to a break key rather than to a character, so its code and key number are both
// zero.
const TerminalKey kBreak{TerminalKey::Kind::consoleBreak, 0, 0};
// ESC types code 0x1B with key number 0x00, the same pair the window host produces.
const TerminalKey kEscKey = key(0x1B, 0x00);

// Each case feeds its bytes in one call and then flushes, as if the terminal had paused after
// them.
struct InputCase {
  const char* name;
  std::string bytes;
  std::vector<TerminalKey> keys;  // after the bytes and a pause
};

TEST(TerminalInput, DecodesRawBytesIntoMachineKeys) {
  // The cases show the decoding rules. ESC followed by a letter is an ESC key and then the letter.
  // Unknown CSI sequences and UTF-8 characters produce nothing, but the ASCII around them is still
  // typed. A sequence cut off by the flush is dropped, while a lone ESC is released as a key.
  const std::vector<InputCase> cases = {
      {"cursor keys",
       "\x1b[A\x1b[B\x1b[C\x1b[D",
       {key(0x0B, 0x3A), key(0x0A, 0x3D), key(0x0C, 0x3C), key(0x08, 0x3B)}},
      {"application cursor keys", "\x1bOA\x1bOB", {key(0x0B, 0x3A), key(0x0A, 0x3D)}},
      {"return and enter", "\r\n", {key(0x0D, 0x1C), key(0x0D, 0x1C)}},
      {"lone esc", "\x1b", {kEscKey}},
      {"esc then a letter", "\x1bq", {kEscKey, key('q', 0x10)}},
      {"two escs", "\x1b\x1b", {kEscKey, kEscKey}},
      {"ctrl-c", "a\x03", {key('a', 0x1D), kBreak}},
      {"delete is backspace", "\x7f", {key(0x08, 0x0E)}},
      {"other sequences dropped", "\x1b[5~\x1b[1;5Hx\x1b[200~", {key('x', 0x2A)}},
      {"utf-8 dropped", "\xe3\x81\x82z", {key('z', 0x29)}},
      {"cut-off sequence dropped", "\x1b[1;", {}},
  };
  // A fresh TerminalInput per case keeps one case's pending bytes from leaking into the next. Keys
  // from feed come first, then those released by flushPending.
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.name);
    qa98::host::TerminalInput input;
    std::vector<TerminalKey> keys = input.feed(c.bytes);
    for (const TerminalKey& pending : input.flushPending()) keys.push_back(pending);
    EXPECT_EQ(keys, c.keys);
  }
}

// A lone ESC is not typed yet, because it may start a sequence; "[" keeps it pending, and "B"
// completes the Down key and clears the pending state.
TEST(TerminalInput, CursorKeySplitAcrossReadsIsOneKey) {
  qa98::host::TerminalInput input;
  EXPECT_TRUE(input.feed("\x1b").empty());
  EXPECT_TRUE(input.hasPending());
  EXPECT_TRUE(input.feed("[").empty());
  EXPECT_EQ(input.feed("B"), std::vector<TerminalKey>{key(0x0A, 0x3D)});
  EXPECT_FALSE(input.hasPending());
}

// The two numberings order their colour bits differently. On the machine, bit 0 is blue, bit 1 red
// and bit 2 green; in ANSI, bit 0 is red, bit 1 green and bit 2 blue. For example, machine 3 (blue
// and red) becomes ANSI 4 + 1 = 5.
TEST(TerminalFrame, MapsMachineColoursToAnsi) {
  // Machine: 0 black, 1 blue, 2 red, 3 magenta, 4 green, 5 cyan, 6 yellow, 7 white.
  const int ansi[8] = {0, 4, 1, 5, 2, 6, 3, 7};
  for (int colour = 0; colour < 8; ++colour) {
    EXPECT_EQ(qa98::host::TerminalFrame::ansiColour(colour), ansi[colour]) << colour;
  }
}

// "\x1b[3;5H" puts A at row 3, column 5. The yen sign follows at column 6, and あ fills columns 7
// and 8, so the next cell is placed at column 9. Yellow is machine 6, which maps to ANSI 33.
TEST(TerminalFrame, DrawsCellsWithTheirLookAndPlacesTheCursor) {
  qa98::pc98::TextScreen screen;
  qa98::pc98::Console console(screen);
  // Yellow reverse "A", then "\" (the yen sign on the machine), then あ in Shift-JIS.
  for (char byte : std::string("\x1b[3;5H\x1b[7;33mA\x1b[m\\\x82\xa0")) {
    console.put(static_cast<std::uint8_t>(byte));
  }
  // An all-black composed picture means no graphics show under the text, so cells keep their plain
  // text colours.
  const std::vector<std::uint8_t> black(qa98::pc98::kComposedRgbBytes);
  const std::string frame =
      qa98::host::TerminalFrame().render(screen, qa98::host::ComposedPicture(black));
  // Each drawn row starts with its own cursor placement at column 1.
  EXPECT_NE(frame.find("\x1b[3;1H"), std::string::npos);
  EXPECT_NE(frame.find("\x1b[0;33;7mA\x1b[0;37m\xc2\xa5\xe3\x81\x82"), std::string::npos);
  // After the double-width character the next cell is placed explicitly.
  EXPECT_NE(frame.find("\xe3\x81\x82\x1b[3;9H"), std::string::npos);
  // The frame ends by resetting the rendition, putting the cursor where the console left it (row
  // 3, column 9) and showing it.
  EXPECT_TRUE(frame.ends_with("\x1b[0m\x1b[3;9H\x1b[?25h"));
}

// ---- Graphics under the text ----

using qa98::ConsoleHandle;
using qa98::pc98::Machine;

constexpr int kSixteenColourMode = 85;
// First argument to drawRectangle; the tests use it for solid rectangles.
constexpr int kFilled = 3;
// Colours of the sixteen-colour palette.
constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kGreen = 2;
constexpr int kRed = 4;
constexpr int kWhite = 7;

// U+2580, the upper half block: its foreground colours a cell's top half and its background the
// bottom half.
constexpr std::string_view kHalfBlock = "\xe2\x96\x80";

void fillCells(Machine& machine, int colour, int x1, int y1, int x2, int y2) {
  machine.setDrawColour(colour);
  machine.drawRectangle(kFilled, x1, y1, x2, y2);
}

// Goes through the machine's console, so escape sequences are interpreted there before the frame
// sees the screen.
void write(Machine& machine, std::string_view bytes) {
  machine.consoleWriteBytes(ConsoleHandle::standardOutput, bytes);
}

// The bytes that draw text row `row` (0-based): from its cursor placement up to the next row's.
std::string rowBytes(const std::string& frame, int row) {
  // If the next row's placement is absent, as for the last row or when the next row was not
  // redrawn, the slice runs to the end of the frame. A row that was not drawn gives an empty
  // string.
  const std::string start = "\x1b[" + std::to_string(row + 1) + ";1H";
  const std::size_t begin = frame.find(start);
  if (begin == std::string::npos) return {};
  const std::size_t end = frame.find("\x1b[" + std::to_string(row + 2) + ";1H", begin);
  return frame.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// What a terminal shows after the frames written to it: each cell's character and colours.
// Only the sequences the frame writes are understood.
struct ShownCell {
  std::string text = " ";
  std::optional<int> ansiForeground;  // 30..37
  // Set from "38;2;r;g;b"; -1 in each part means no 24-bit colour was given.
  std::array<int, 3> foreground{-1, -1, -1};
  std::array<int, 3> background{-1, -1, -1};  // -1: the terminal's own
  bool reverse = false;
  bool underline = false;
  friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

// An 80 by 25 grid of cells, plus a cursor and the current look that new characters take.
class ShownScreen {
 public:
  void apply(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      if (bytes[at] == '\x1b') {
        // Every sequence the frame writes is ESC "[", then parameters, then one of these final
        // letters. Only H and m change state here; h, l and J are stepped over.
        const std::size_t end = bytes.find_first_of("HmhlJ", at + 2);
        ASSERT_NE(end, std::string_view::npos);
        std::string_view parameters = bytes.substr(at + 2, end - at - 2);
        if (bytes[end] == 'H') {
          const std::size_t semicolon = parameters.find(';');
          // Placements are 1-based "row;column"; the grid is 0-based.
          row_ = std::stoi(std::string(parameters.substr(0, semicolon))) - 1;
          column_ = std::stoi(std::string(parameters.substr(semicolon + 1))) - 1;
        } else if (bytes[end] == 'm') {
          applyRendition(parameters);
        }
        at = end + 1;
        continue;
      }
      std::size_t length = 1;
      const auto lead = static_cast<unsigned char>(bytes[at]);
      // The UTF-8 lead byte gives the character's length: F0 and up is four bytes, E0 three, C0
      // two, anything else one.
      if (lead >= 0xf0) {
        length = 4;
      } else if (lead >= 0xe0) {
        length = 3;
      } else if (lead >= 0xc0) {
        length = 2;
      }
      const std::string text(bytes.substr(at, length));
      // A failed ASSERT returns from apply, so a character written past the grid stops the replay
      // instead of indexing out of bounds.
      ASSERT_TRUE(row_ < 25 && column_ < 80) << row_ << " " << column_;
      ShownCell& cell = cells_[row_][column_];
      cell = look_;
      cell.text = text;
      // CJK characters take two columns (U+3000 and up, as three bytes from E3).
      const bool wide = length == 3 && lead >= 0xe3 && text != "\xef\xbf\xbd" &&
                        !(lead == 0xef && static_cast<unsigned char>(text[1]) >= 0xbd);
      ++column_;
      // The second column takes the same look with empty text. At column 79 a wide character takes
      // only one column, so nothing runs off the row.
      if (wide && column_ < 80) {
        cells_[row_][column_] = look_;
        cells_[row_][column_].text = "";
        ++column_;
      }
      at += length;
    }
  }

  const ShownCell& cell(int row, int column) const { return cells_[row][column]; }
  friend bool operator==(const ShownScreen&, const ShownScreen&) = default;

 private:
  void applyRendition(std::string_view parameters) {
    std::vector<int> values;
    std::size_t from = 0;
    // Using <= keeps a trailing empty parameter, and an empty parameter counts as 0. So "" gives
    // {0}, and "0;33;7" gives {0, 33, 7}.
    while (from <= parameters.size()) {
      const std::size_t semicolon = std::min(parameters.find(';', from), parameters.size());
      const std::string_view value = parameters.substr(from, semicolon - from);
      values.push_back(value.empty() ? 0 : std::stoi(std::string(value)));
      from = semicolon + 1;
    }
    for (std::size_t index = 0; index < values.size(); ++index) {
      const int value = values[index];
      if (value == 0) {
        look_ = {};
      } else if (value == 7) {
        look_.reverse = true;
      } else if (value == 4) {
        look_.underline = true;
      } else if (value >= 30 && value <= 37) {
        look_.ansiForeground = value;
      } else if ((value == 38 || value == 48) && index + 4 < values.size() &&
                 values[index + 1] == 2) {
        std::array<int, 3>& colour = value == 38 ? look_.foreground : look_.background;
        colour = {values[index + 2], values[index + 3], values[index + 4]};
        index += 4;
      } else {
        ADD_FAILURE() << "unexpected rendition " << value;
      }
    }
  }

  std::array<std::array<ShownCell, 80>, 25> cells_;  // each cell starts blank
  ShownCell look_;
  int row_ = 0;
  int column_ = 0;
};

// Row 0 is traced cell by cell. Cells 0 and 1 are red over black, drawn as half blocks; the red
// look is written once because neighbouring cells with the same look share one rendition. Cell 2
// is solid green, drawn as a blank on green. Cell 4 is black over blue. The other 75 cells are
// black, so a reset is followed by plain spaces.
TEST(TerminalFrame, ShowsTheGraphicsUnderBlankCellsAsHalfBlocks) {
  Machine machine;
  machine.setVideoMode(kSixteenColourMode);
  fillCells(machine, kRed, 0, 0, 15, 7);      // cells 0 and 1: red top half only
  fillCells(machine, kGreen, 16, 0, 23, 15);  // cell 2: all green
  fillCells(machine, kWhite, 24, 0, 27, 15);  // cell 3: white in half its pixels
  fillCells(machine, kBlue, 32, 8, 39, 15);   // cell 4: blue bottom half only
  const std::string frame = qa98::host::TerminalFrame().render(machine);
  // Half the pixels white is half the light: 188 in sRGB, not 128. Cells of one colour are
  // blanks on that colour; black ones plain blanks.
  std::string expected = "\x1b[1;1H\x1b[0;38;2;255;0;0;48;2;0;0;0m";
  expected += std::string(kHalfBlock) + std::string(kHalfBlock);
  expected += "\x1b[0;48;2;0;255;0m \x1b[0;48;2;188;188;188m ";
  expected += "\x1b[0;38;2;0;0;0;48;2;0;0;255m" + std::string(kHalfBlock);
  expected += "\x1b[0m" + std::string(75, ' ');
  EXPECT_EQ(rowBytes(frame, 0), expected);
  EXPECT_EQ(rowBytes(frame, 1), "\x1b[2;1H\x1b[0m" + std::string(80, ' '));
}

// Blue fills the whole screen. A plain glyph keeps white text (37) over a blue background, and
// reverse adds 7. Secret text alone becomes a plain blank on blue, but secret with underline stays
// a text cell. Z lands at column 7 because it follows the two-column あ. Row 2 is filled black
// again, so Y gets no background sequence.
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
  fillCells(machine, kBlack, 0, 16, 639, 31);
  write(machine, "\x1b[2;1H\x1b[33mY");  // on black: the terminal's own background
  const std::string frame = qa98::host::TerminalFrame().render(machine);
  const std::string row = rowBytes(frame, 0);
  // find returning 0 checks that the row starts with exactly these bytes.
  EXPECT_EQ(row.find("\x1b[1;1H\x1b[0;37;48;2;0;0;255mA\x1b[0;37;7;48;2;0;0;255mR"
                     "\x1b[0;48;2;0;0;255m \x1b[0;37;4;48;2;0;0;255m \x1b[0;37;48;2;0;0;255m"
                     "\xe3\x81\x82\x1b[1;7HZ"),
            0u)
      << row;
  EXPECT_NE(rowBytes(frame, 1).find("\x1b[0;33mY"), std::string::npos);

  ShownScreen shown;
  shown.apply(frame);
  // The replay confirms the model's handling of the wide character: あ at column 4, an empty column
  // 5, and Z at 6.
  EXPECT_EQ(shown.cell(0, 4).text, "\xe3\x81\x82");
  EXPECT_EQ(shown.cell(0, 5).text, "");
  EXPECT_EQ(shown.cell(0, 6).text, "Z");
  EXPECT_EQ(shown.cell(0, 79).text, " ");  // nothing pushed past the row's end
}

// The icon is drawn at the left edge of text row 4. Cells 0 and 1 should be half blocks with only
// a blue part, dimmer than full blue but above 64. The rows above and below, and cell 2, stay
// blank, and the T of "Title", placed at column 4, sits in cell 3.
TEST(TerminalFrame, MenuIconCellsShowTheIcon) {
  Machine machine;
  qa98::MachineBinding binding(machine);
  machine.setVideoMode(kSixteenColourMode);
  constexpr int kMenuIconColour = kBlue;
  constexpr int kRow = 4;
  write(machine, "\x1b[5;4HTitle");
  qa98::drawMenuIcon(kMenuIconColour, 0, kRow * 16);
  ShownScreen shown;
  shown.apply(qa98::host::TerminalFrame().render(machine));
  for (int column : {0, 1}) {
    SCOPED_TRACE(column);
    const ShownCell& cell = shown.cell(kRow, column);
    EXPECT_EQ(cell.text, kHalfBlock);
    // Only blue, thin strokes on black: dimmer than the colour itself, yet plainly there.
    for (const std::array<int, 3>& half : {cell.foreground, cell.background}) {
      EXPECT_EQ(half[0], 0);
      EXPECT_EQ(half[1], 0);
    }
    EXPECT_GT(std::max(cell.foreground[2], cell.background[2]), 64);
    EXPECT_LT(std::max(cell.foreground[2], cell.background[2]), 255);
    EXPECT_EQ(shown.cell(kRow - 1, column), ShownCell{});
    EXPECT_EQ(shown.cell(kRow + 1, column), ShownCell{});
  }
  EXPECT_EQ(shown.cell(kRow, 2), ShownCell{});
  EXPECT_EQ(shown.cell(kRow, 3).text, "T");
}

// The pixel at (100, 170) falls in cell 12 of row 10 (100 / 8, 170 / 16). "second" goes on row
// index 20, and the space overwrites row index 2. So exactly rows 2, 10 and 20 are redrawn.
TEST(TerminalFrame, RedrawsOnlyChangedRowsAndEndsAsAFullRedrawWould) {
  Machine machine;
  machine.setVideoMode(kSixteenColourMode);
  write(machine, "\x1b[3;1Hfirst");
  qa98::host::TerminalFrame frame;
  ShownScreen shown;
  shown.apply(frame.render(machine));

  const std::string unchanged = frame.render(machine);
  // No ";1H" means no row placement at all, so an unchanged screen redraws no row.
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
  // Replaying only the update over the earlier picture must give the same screen as one full
  // render from a new TerminalFrame.
  ShownScreen fresh;
  fresh.apply(qa98::host::TerminalFrame().render(machine));
  EXPECT_TRUE(shown == fresh);
  EXPECT_EQ(shown.cell(20, 4).text, "s");
  EXPECT_EQ(shown.cell(10, 12).text, kHalfBlock);

  // After the terminal was cleared (a resize) every row is drawn again.
  frame.forgetShownRows();
  ShownScreen redrawn;
  redrawn.apply(frame.render(machine));
  EXPECT_TRUE(redrawn == fresh);
}

}  // namespace
