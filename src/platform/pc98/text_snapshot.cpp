/*
 * Converts a TextScreen into UTF-8 text with one newline-ended line per text row and trailing
 * spaces removed. Single-byte cells map directly, or go through a CP932 converter for the
 * half-width range. A double-byte cell becomes one character only when the next cell holds its
 * right half; otherwise it becomes the replacement character.
 */
#include "platform/pc98/text_snapshot.h"

#include "platform/pc98/cp932.h"
#include "platform/pc98/shift_jis.h"

namespace qa98::pc98 {

namespace {

constexpr std::string_view kReplacement = "\xef\xbf\xbd";  // U+FFFD

std::string singleByteText(std::uint16_t code, Cp932Converter& converter) {
  if (code == 0x5c) return "\xc2\xa5";      // ¥
  if (code == 0x7e) return "\xe2\x80\xbe";  // ‾
  if (code >= 0x20 && code <= 0x7d) return std::string(1, static_cast<char>(code));
  // Half-width codes go through the converter; if conversion fails, the result is the replacement
  // character.
  if (code >= 0xa1 && code <= 0xdf) {
    return converter.convert(std::string(1, static_cast<char>(code)))
        .value_or(std::string(kReplacement));
  }
  return std::string(kReplacement);
}

std::string doubleByteText(std::uint16_t leftCode, Cp932Converter& converter) {
  const JisPosition position = jisFromCellCode(leftCode);
  // Rows past 94 (lead bytes 0xF0 and up) have no glyphs on the machine: a box is drawn.
  if (position.row < 1 || position.row > 94 || position.column < 1 || position.column > 94) {
    return std::string(kReplacement);
  }
  const ShiftJisPair pair = shiftJisFromJis(position);
  return converter.convert(std::string{static_cast<char>(pair.lead), static_cast<char>(pair.trail)})
      .value_or(std::string(kReplacement));
}

}  // namespace

std::string textSnapshotRows(const TextScreen& screen) {
  // One converter is built per snapshot and reused for every cell.
  Cp932Converter converter(Cp932Conversion::toUtf8);
  std::string text;
  for (int row = 0; row < kTextRows; ++row) {
    std::string line;
    for (int column = 0; column < kTextColumns; ++column) {
      const std::uint16_t code = screen.cell(row, column).code;
      if (!isDoubleByteCell(code)) {
        line += singleByteText(code, converter);
        continue;
      }
      // A left half counts as paired only when the next cell's code equals it with kRightHalfBit
      // set. A stray right half, or a left half in the last column, gives the replacement
      // character.
      const bool pairedRight = column + 1 < kTextColumns && !isRightHalfCell(code) &&
                               screen.cell(row, column + 1).code == (code | kRightHalfBit);
      if (pairedRight) {
        line += doubleByteText(code, converter);
        // Skips the right half, because the pair's single character already covers it.
        ++column;
      } else {
        line += kReplacement;
      }
    }
    // On an all-space row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
    // line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace qa98::pc98
