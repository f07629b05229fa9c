#pragma once
// The codes that text VRAM stores for the characters the console puts there.

#include <cstdint>

#include "common/shift_jis.h"

namespace qa98::pc98 {

// A single byte is 0x00cc; the two halves of a double-byte character hold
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
