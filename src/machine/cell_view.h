#pragma once
// What one cell of the text screen shows: the raster lines it paints, in which colour, and the
// character it stands for. The composer, the text snapshots and the terminal host all draw
// cells from here, so that every view of the screen agrees with what the machine draws.

#include <array>
#include <cstdint>
#include <string_view>

#include "machine/font_rom.h"
#include "machine/text_screen.h"

namespace qa98::pc98 {

// A double-byte character takes two cells. Which two is known from the codes that text VRAM
// holds, never from the glyph's pixels: a left half followed by its own right half is a pair;
// a half without its partner (overwritten, or cut by the screen's edge) stands alone.
enum class CellPart { single, leftHalf, rightHalf, loneHalf };

// 16 raster lines, most significant bit leftmost.
using GlyphRows = std::array<std::uint8_t, kGlyphHeight>;

struct CellLook {
  CellPart part = CellPart::single;
  // The lines that the cell paints in its text colour: the glyph, or its half, with secret,
  // underline and reverse applied. A clear bit lets the graphics through.
  GlyphRows paint{};
  int colour = 7;  // text colour number G·4 + R·2 + B
  bool reverse = false;
  bool underline = false;
  bool secret = false;

  bool isSeeThrough() const;
};

CellLook cellLook(const TextScreen& screen, int row, int column);

// The character a cell stands for, as UTF-8, read as the machine draws it: CP932's reading,
// except 0x5C as ¥ and 0x7E as ‾. A pair's character stands on its left half and its right
// half is empty; a lone half, a code with no character, and double-byte rows past 94 (which the
// machine draws as a box) read as U+FFFD. A secret cell still names its character.
std::string_view cellCharacter(const TextScreen& screen, int row, int column);

struct TextRgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

// Text colours are digital: each of G, R and B fully on or off.
constexpr TextRgb textColourRgb(int colour) {
  const auto level = [colour](int bit) -> std::uint8_t { return (colour >> bit) & 1 ? 255 : 0; };
  return {level(1), level(2), level(0)};
}

}  // namespace qa98::pc98
