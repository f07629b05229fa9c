#pragma once
// Character boundaries of Shift-JIS text, so that a line or a title cut to its slot never ends
// in the first half of a double-byte character.

#include <cstdint>

namespace qa98 {

// 0x81..0x9F and 0xE0..0xFC begin a double-byte character; the byte after one is its second
// half whatever its value.
constexpr bool isShiftJisLeadByte(std::uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// How many of the first `length` bytes to keep so that at most `limit` remain and a cut does
// not split a character. A text of at most `limit` bytes is kept whole, as it is.
int lengthCutAtCharacter(const std::uint8_t* bytes, int length, int limit);

}  // namespace qa98
