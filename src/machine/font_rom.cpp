/*
 * Looks glyphs up in the generated font tables. Half-width codes index the 16-byte glyph array
 * directly. Full-width JIS positions go through the index table, whose slot 0 means no glyph, and
 * then the box is returned instead.
 */
#include "machine/font_rom.h"

namespace qa98::pc98 {

namespace {

// A box in the full-width cell, for codes the font does not cover.
constexpr std::uint8_t kFullWidthBox[32] = {
    0x00, 0x00, 0x7f, 0xfe, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02,
    0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x7f, 0xfe, 0x00, 0x00};

int fullWidthSlot(int row, int column) {
  // A row or column outside 1..94 is treated like a position without a glyph, so callers get the
  // box.
  if (row < 1 || row > kJisRows || column < 1 || column > kJisColumns) return 0;
  return font_rom_data::kFullWidthIndex[(row - 1) * kJisColumns + (column - 1)];
}

}  // namespace

const std::uint8_t* halfWidthGlyph(std::uint8_t code) {
  // The table holds 16 bytes for each of the 256 codes, so every code gets a pointer, even one
  // hasHalfWidthGlyph reports as absent.
  return font_rom_data::kHalfWidthGlyphs + code * kGlyphHeight;
}

bool hasHalfWidthGlyph(std::uint8_t code) {
  return font_rom_data::kHalfWidthPresent[code] != 0;
}

const std::uint8_t* fullWidthGlyph(int row, int column) {
  const int slot = fullWidthSlot(row, column);
  if (slot == 0) return kFullWidthBox;
  // Slot n holds glyph n − 1 and each full-width glyph is 32 bytes: slot 1 starts at offset 0 and
  // slot 3 at offset 64.
  return font_rom_data::kFullWidthGlyphs + (slot - 1) * 2 * kGlyphHeight;
}

bool hasFullWidthGlyph(int row, int column) {
  return fullWidthSlot(row, column) != 0;
}

}  // namespace qa98::pc98
