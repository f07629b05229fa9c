// The composed picture: the text screen in front of the shown graphics page.

#include <gtest/gtest.h>

#include <vector>

#include "machine/font_rom.h"
#include "machine/machine.h"

namespace {

using qa98::ConsoleHandle;
using qa98::pc98::kComposedRgbBytes;
using qa98::pc98::kScreenWidth;
using qa98::pc98::Machine;

// Kept as int so a failure prints numbers; equality compares all three channels.
struct Rgb {
  int red, green, blue;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::ostream& operator<<(std::ostream& stream, const Rgb& c) {
  return stream << "rgb(" << c.red << "," << c.green << "," << c.blue << ")";
}

// Takes the picture once, when built; after the machine changes, a new Composed is needed, as in
// ShowsTheShownPageNotTheDrawingPage.
class Composed {
 public:
  explicit Composed(const Machine& machine) : bytes_(kComposedRgbBytes) {
    machine.composeRgb(std::span<std::uint8_t, kComposedRgbBytes>(bytes_.data(), bytes_.size()));
  }
  Rgb at(int x, int y) const {
    // Three bytes a pixel, red first, in rows of kScreenWidth pixels: (100, 5) starts at (5 ×
    // kScreenWidth + 100) × 3.
    const std::size_t offset = (static_cast<std::size_t>(y) * kScreenWidth + x) * 3;
    return {bytes_[offset], bytes_[offset + 1], bytes_[offset + 2]};
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kPaletteGreen{0, 255, 0};     // colour 2 of the sixteen-colour palette
constexpr Rgb kPaletteGrey{204, 204, 204};  // colour 15: level 12 × 17

// A stage with graphics colour 2 under the first text row.
Machine& stage(Machine& machine) {
  // The rectangle covers x 0–639 and y 0–15, the height of one 16-line text row, so y = 20 below
  // it stays black.
  machine.setVideoMode(85);
  machine.setDrawColour(2);
  machine.drawRectangle(3, 0, 0, 639, 15);
  return machine;
}

// Pixels of the glyph of 'A' in the cell at column 0, and those around it.
template <typename Check>
void forEachGlyphPixel(Check check) {
  // Bit 7 of each glyph byte is the leftmost pixel, so a row byte of 0x80 sets only x = 0; the
  // cell at column 0 covers x 0–7, y 0–15.
  const std::uint8_t* glyph = qa98::pc98::halfWidthGlyph('A');
  for (int line = 0; line < 16; ++line) {
    for (int bit = 0; bit < 8; ++bit) check(bit, line, ((glyph[line] >> (7 - bit)) & 1) != 0);
  }
}

TEST(Compose, BlankCellLetsTheGraphicsThrough) {
  Machine machine;
  stage(machine);
  machine.setDrawColour(15);
  machine.setPixel(100, 5);
  const Composed picture(machine);
  EXPECT_EQ(picture.at(3, 3), kPaletteGreen);
  EXPECT_EQ(picture.at(100, 5), kPaletteGrey);
  EXPECT_EQ(picture.at(3, 20), kBlack);
}

TEST(Compose, GlyphPixelsTakeTheTextColourTheRestShowsGraphics) {
  Machine machine;
  stage(machine);
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\x1b[33mA");
  const Composed picture(machine);
  int strokes = 0;
  // Counting set pixels keeps the check from passing on an empty glyph, where every pixel would
  // show green anyway.
  forEachGlyphPixel([&](int x, int y, bool set) {
    strokes += set;
    EXPECT_EQ(picture.at(x, y), set ? kYellow : kPaletteGreen) << x << "," << y;
  });
  EXPECT_GT(strokes, 10);
}

TEST(Compose, ReverseCellIsFilledWithItsColourAndStrokesShowTheGraphics) {
  Machine machine;
  stage(machine);
  // Reverse swaps the roles: the cell's yellow fills the background, and the glyph's strokes let
  // the green graphics through.
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\x1b[7;33mA");
  const Composed picture(machine);
  forEachGlyphPixel([&](int x, int y, bool set) {
    EXPECT_EQ(picture.at(x, y), set ? kPaletteGreen : kYellow) << x << "," << y;
  });
}

TEST(Compose, SecretHidesTheGlyphAndSecretReverseIsASolidBlock) {
  Machine machine;
  stage(machine);
  // The first A lands in cell 0 and the second in cell 1, eight pixels to the right. Secret alone
  // shows only graphics; secret with reverse fills the cell with the default white whatever the
  // glyph.
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\x1b[8mA\x1b[7;8mA");
  const Composed picture(machine);
  forEachGlyphPixel([&](int x, int y, bool) {
    EXPECT_EQ(picture.at(x, y), kPaletteGreen);
    EXPECT_EQ(picture.at(x + 8, y), kWhite);
  });
}

TEST(Compose, GraphicsDisplayOffShowsBlackBehindTheText) {
  Machine machine;
  stage(machine);
  // Mode -1 takes the graphics off the display, so stage's green no longer shows behind the glyph.
  machine.setVideoMode(-1);
  machine.consoleWriteBytes(ConsoleHandle::standardError, "A");
  const Composed picture(machine);
  forEachGlyphPixel(
      [&](int x, int y, bool set) { EXPECT_EQ(picture.at(x, y), set ? kWhite : kBlack); });
}

TEST(Compose, ShowsTheShownPageNotTheDrawingPage) {
  Machine machine;
  machine.setVideoMode(85);
  // The pixel goes to page 1 while page 0 is shown, so it appears only after setShownPage(1).
  machine.setDrawPage(1);
  machine.setDrawColour(15);
  machine.setPixel(50, 300);
  EXPECT_EQ(Composed(machine).at(50, 300), kBlack);
  machine.setShownPage(1);
  EXPECT_EQ(Composed(machine).at(50, 300), kPaletteGrey);
}

TEST(Compose, DoubleByteCharacterDrawsSixteenPixelsWideAcrossItsCells) {
  Machine machine;
  machine.setVideoMode(85);
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\x88\x9f");  // 亜
  const Composed picture(machine);
  // A full-width glyph has two bytes a line: x / 8 picks the byte and 7 − x % 8 the bit, so x = 9
  // reads bit 6 of the second byte. The character spans cells 0 and 1, x 0–15.
  const std::uint8_t* glyph = qa98::pc98::fullWidthGlyph(16, 1);
  ASSERT_TRUE(qa98::pc98::hasFullWidthGlyph(16, 1));
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < 16; ++x) {
      const bool set = (glyph[2 * line + x / 8] >> (7 - x % 8)) & 1;
      EXPECT_EQ(picture.at(x, line), set ? kWhite : kBlack);
    }
  }
}

// Full-width lookups take row and column of the font's table, half-width ones the single byte.
TEST(FontRom, CoversKanaKanjiAndKatakanaAndBoxesTheRest) {
  EXPECT_TRUE(qa98::pc98::hasFullWidthGlyph(4, 2));   // あ
  EXPECT_TRUE(qa98::pc98::hasFullWidthGlyph(13, 1));  // ① of the NEC row
  EXPECT_FALSE(qa98::pc98::hasFullWidthGlyph(9, 1));  // an empty row
  EXPECT_FALSE(qa98::pc98::hasFullWidthGlyph(0, 0));
  EXPECT_TRUE(qa98::pc98::hasHalfWidthGlyph(0xb1));
  EXPECT_TRUE(qa98::pc98::hasHalfWidthGlyph('\\'));
  EXPECT_FALSE(qa98::pc98::hasHalfWidthGlyph(0x80));
}

TEST(FontRom, NarrowGlyphsAreCentredInTheFullWidthCell) {
  // Greek capital alpha (row 6, column 1) is eight pixels wide in the font.
  const std::uint8_t* glyph = qa98::pc98::fullWidthGlyph(6, 1);
  int leftEdge = 0, rightEdge = 0;
  for (int line = 0; line < 16; ++line) {
    // The left byte's top nibble and the right byte's low nibble are the four outer columns on
    // each side. OR-ing them over all 16 lines shows that no line reaches into them, as centring
    // an eight-pixel glyph needs.
    leftEdge |= glyph[2 * line] & 0xf0;
    rightEdge |= glyph[2 * line + 1] & 0x0f;
  }
  EXPECT_EQ(leftEdge, 0);
  EXPECT_EQ(rightEdge, 0);
}

}  // namespace
