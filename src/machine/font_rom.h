#pragma once
// The character generator: 8 × 16 glyphs for single-byte codes and 16 × 16 glyphs for JIS
// rows 1..94, generated at build time. A code without a glyph shows a box.

#include <cstdint>

namespace qa98::pc98 {

inline constexpr int kGlyphHeight = 16;
inline constexpr int kJisRows = 94;
inline constexpr int kJisColumns = 94;

// 16 bytes, one per raster line, most significant bit leftmost.
const std::uint8_t* halfWidthGlyph(std::uint8_t code);
// 32 bytes: per raster line the left byte, then the right byte. Row and column 1-based.
const std::uint8_t* fullWidthGlyph(int row, int column);
// Whether the generator found a glyph (false: the box is shown).
bool hasHalfWidthGlyph(std::uint8_t code);
bool hasFullWidthGlyph(int row, int column);

// The generated tables (font_rom_data.cpp, a build product).
namespace font_rom_data {
extern const std::uint8_t kHalfWidthGlyphs[256 * 16];
extern const std::uint8_t kHalfWidthPresent[256];
// Per JIS position (row − 1) × 94 + (column − 1): 0 for the box, else glyph number + 1.
extern const std::uint16_t kFullWidthIndex[kJisRows * kJisColumns];
extern const std::uint8_t kFullWidthGlyphs[];
}  // namespace font_rom_data

}  // namespace qa98::pc98
