#pragma once
// Shift-JIS byte pairs and the JIS codes that the text screen stores.

#include <cstdint>

namespace qa98::pc98 {

inline constexpr bool isShiftJisLeadByte(std::uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc);
}

inline constexpr bool isShiftJisTrailByte(std::uint8_t byte) {
  return byte >= 0x40 && byte <= 0xfc && byte != 0x7f;
}

// JIS row (ku) and column (ten), 1-based. Lead bytes 0xF0..0xFC give rows 95..120, which the
// machine has no glyphs for.
struct JisPosition {
  int row;
  int column;
};

inline constexpr JisPosition jisFromShiftJis(std::uint8_t lead, std::uint8_t trail) {
  const int leadIndex = lead <= 0x9f ? lead - 0x81 : lead - 0xc1;
  const int trailIndex = trail - (trail >= 0x80 ? 0x41 : 0x40);  // 0..187 across two rows
  return {leadIndex * 2 + 1 + trailIndex / 94, trailIndex % 94 + 1};
}

struct ShiftJisPair {
  std::uint8_t lead;
  std::uint8_t trail;
};

inline constexpr ShiftJisPair shiftJisFromJis(JisPosition position) {
  const int leadIndex = (position.row - 1) / 2;
  const int trailIndex = ((position.row - 1) % 2) * 94 + position.column - 1;
  const int lead = leadIndex <= 0x1e ? 0x81 + leadIndex : 0xc1 + leadIndex;
  const int trail = trailIndex + (trailIndex >= 0x3f ? 0x41 : 0x40);
  return {static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)};
}

// Text VRAM codes: a single byte is 0x00cc; the two halves of a double-byte character hold
// (j2 << 8) | (j1 - 0x20), the right half with bit 7 of the low byte set.
inline constexpr std::uint16_t kRightHalfBit = 0x0080;

inline constexpr std::uint16_t leftCellCode(JisPosition position) {
  return static_cast<std::uint16_t>(((position.column + 0x20) << 8) | position.row);
}

inline constexpr bool isDoubleByteCell(std::uint16_t code) {
  return (code & 0xff00) != 0;
}
inline constexpr bool isRightHalfCell(std::uint16_t code) {
  return isDoubleByteCell(code) && (code & kRightHalfBit) != 0;
}
inline constexpr JisPosition jisFromCellCode(std::uint16_t code) {
  return {code & 0x7f, (code >> 8) - 0x20};
}

}  // namespace qa98::pc98
