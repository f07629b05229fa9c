/*
 * Works out what a text cell looks like and which character it stands for. partOf classifies a
 * cell from its own code and its neighbours' codes. cellLook paints the font glyph, or its half,
 * and then applies underline and reverse. cellCharacter reads UTF-8 from a table that converts
 * every single-byte code and every JIS position from CP932 once, on first use, through a
 * function-local static.
 */
#include "machine/cell_view.h"

#include <memory>
#include <string>

#include "common/cp932.h"
#include "machine/private/cell_codes.h"

namespace qa98::pc98 {

namespace {

constexpr std::string_view kReplacement = "\xef\xbf\xbd";  // U+FFFD

// Every character the machine can show, converted once: 256 single-byte codes and the 94 × 94
// JIS positions.
class CharacterTable {
 public:
  CharacterTable() {
    const Cp932Converter converter(Cp932Conversion::toUtf8);
    for (int code = 0; code < 256; ++code) singles_[code] = singleByteText(code, converter);
    for (int row = 1; row <= kJisRows; ++row) {
      for (int column = 1; column <= kJisColumns; ++column) {
        // A JIS position is converted by way of its Shift JIS byte pair; a pair that CP932 cannot
        // convert is stored as U+FFFD.
        const ShiftJisPair pair = shiftJisFromJis({row, column});
        doubles_[(row - 1) * kJisColumns + column - 1] =
            converter
                .convert(std::string{static_cast<char>(pair.lead), static_cast<char>(pair.trail)})
                .value_or(std::string(kReplacement));
      }
    }
  }

  std::string_view single(std::uint8_t code) const { return singles_[code]; }
  std::string_view pair(JisPosition position) const {
    // Positions outside the table, such as rows past 94, read as U+FFFD instead of indexing past
    // the array.
    if (position.row < 1 || position.row > kJisRows || position.column < 1 ||
        position.column > kJisColumns) {
      return kReplacement;
    }
    // Same layout as the constructor: row 1, column 1 is index 0, and row 2, column 1 is index
    // kJisColumns.
    return doubles_[(position.row - 1) * kJisColumns + position.column - 1];
  }

 private:
  static std::string singleByteText(int code, const Cp932Converter& converter) {
    if (code == 0x5c) return "\xc2\xa5";      // ¥
    if (code == 0x7e) return "\xe2\x80\xbe";  // ‾
    // 0x20 to 0x7D copy through as ASCII; 0x7F, the control codes and the bytes outside 0xA1 to
    // 0xDF all fall through to U+FFFD.
    if (code >= 0x20 && code <= 0x7d) return std::string(1, static_cast<char>(code));
    if (code >= 0xa1 && code <= 0xdf) {
      return converter.convert(std::string(1, static_cast<char>(code)))
          .value_or(std::string(kReplacement));
    }
    return std::string(kReplacement);
  }

  std::array<std::string, 256> singles_;
  std::array<std::string, kJisRows * kJisColumns> doubles_;
};

const CharacterTable& characters() {
  static const auto table = std::make_unique<CharacterTable>();
  return *table;
}

CellPart partOf(const TextScreen& screen, int row, int column) {
  const std::uint16_t code = screen.cell(row, column).code;
  if (!isDoubleByteCell(code)) return CellPart::single;
  if (!isRightHalfCell(code)) {
    const bool paired =
        column + 1 < kTextColumns && screen.cell(row, column + 1).code == (code | kRightHalfBit);
    return paired ? CellPart::leftHalf : CellPart::loneHalf;
  }
  const bool paired = column > 0 && screen.cell(row, column - 1).code == (code & ~kRightHalfBit);
  return paired ? CellPart::rightHalf : CellPart::loneHalf;
}

}  // namespace

bool CellLook::isSeeThrough() const {
  for (std::uint8_t line : paint) {
    if (line != 0) return false;
  }
  return true;
}

CellLook cellLook(const TextScreen& screen, int row, int column) {
  const TextCell& cell = screen.cell(row, column);
  CellLook look;
  look.part = partOf(screen, row, column);
  look.colour = attributeColour(cell.attribute);
  look.reverse = (cell.attribute & kAttributeReverse) != 0;
  look.underline = (cell.attribute & kAttributeUnderline) != 0;
  // A secret cell leaves paint all zero, but underline and reverse below still apply, so a secret
  // reversed cell paints solid.
  look.secret = (cell.attribute & kAttributeShown) == 0;
  if (!look.secret) {
    if (!isDoubleByteCell(cell.code)) {
      const std::uint8_t* glyph = halfWidthGlyph(static_cast<std::uint8_t>(cell.code));
      for (int line = 0; line < kGlyphHeight; ++line) look.paint[line] = glyph[line];
    } else {
      // A half draws its half of the glyph whether or not its partner stands beside it.
      const JisPosition position = jisFromCellCode(cell.code);
      const std::uint8_t* glyph = fullWidthGlyph(position.row, position.column);
      const int half = isRightHalfCell(cell.code) ? 1 : 0;
      // A full-width glyph holds two bytes per raster line, left then right, so the half picks
      // byte 2·line + half.
      for (int line = 0; line < kGlyphHeight; ++line) look.paint[line] = glyph[2 * line + half];
    }
  }
  // The underline goes in before the reverse, so a reversed underlined cell has its last line
  // clear.
  if (look.underline) look.paint[kGlyphHeight - 1] = 0xff;
  if (look.reverse) {
    for (std::uint8_t& line : look.paint) line = static_cast<std::uint8_t>(~line);
  }
  return look;
}

std::string_view cellCharacter(const TextScreen& screen, int row, int column) {
  const std::uint16_t code = screen.cell(row, column).code;
  switch (partOf(screen, row, column)) {
    case CellPart::single:
      return characters().single(static_cast<std::uint8_t>(code));
    case CellPart::leftHalf:
      return characters().pair(jisFromCellCode(code));
    case CellPart::rightHalf:
      // The right half of a pair reads as empty, so the pair yields its character only once.
      return {};
    case CellPart::loneHalf:
      break;
  }
  return kReplacement;
}

}  // namespace qa98::pc98
