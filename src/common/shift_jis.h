#pragma once
// Shift-JIS (code page 932) byte structure: which bytes begin a double-byte character, the
// mapping between a byte pair and its JIS row and column, and cuts that never split a
// character.

#include <cstdint>

namespace qa98 {

// 0x81..0x9F and 0xE0..0xFC begin a double-byte character; the byte after one is its second
// half whatever its value.
constexpr bool isShiftJisLeadByte(std::uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The second bytes that make a valid pair with a lead byte.
constexpr bool isShiftJisTrailByte(std::uint8_t byte) {
  return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// JIS row (ku) and column (ten), 1-based. Lead bytes 0xF0..0xFC give rows 95..120.
struct JisPosition {
  int row;
  int column;
};

constexpr JisPosition jisFromShiftJis(std::uint8_t lead, std::uint8_t trail) {
  const int leadIndex = lead <= 0x9F ? lead - 0x81 : lead - 0xC1;
  const int trailIndex = trail - (trail >= 0x80 ? 0x41 : 0x40);  // 0..187 across two rows
  return {leadIndex * 2 + 1 + trailIndex / 94, trailIndex % 94 + 1};
}

struct ShiftJisPair {
  std::uint8_t lead;
  std::uint8_t trail;
};

constexpr ShiftJisPair shiftJisFromJis(JisPosition position) {
  const int leadIndex = (position.row - 1) / 2;
  const int trailIndex = ((position.row - 1) % 2) * 94 + position.column - 1;
  const int lead = leadIndex <= 0x1E ? 0x81 + leadIndex : 0xC1 + leadIndex;
  const int trail = trailIndex + (trailIndex >= 0x3F ? 0x41 : 0x40);
  return {static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)};
}

// How many of the first `length` bytes to keep so that at most `limit` remain and a cut does
// not split a character. A text of at most `limit` bytes is kept whole, as it is.
int lengthCutAtCharacter(const std::uint8_t* bytes, int length, int limit);

}  // namespace qa98
