#pragma once
// The code page 932 table that the converter reads: generated at build time from glibc's
// iconv (tools/cp932gen), so that every build of qa98, the browser's too, reads and writes
// Shift-JIS exactly alike, NEC row 13 and the IBM rows included.

#include <cstddef>
#include <cstdint>

#include "common/shift_jis.h"

namespace qa98::cp932_table {

// Pairs are held for every lead byte (0x81..0x9F, 0xE0..0xFC) and every second byte from
// 0x40 to 0xFC.
inline constexpr int kLeadByteCount = 60;
inline constexpr int kTrailByteCount = 0xFC - 0x40 + 1;
inline constexpr std::size_t kDoubleByteCount = std::size_t{kLeadByteCount} * kTrailByteCount;

// Where a pair stands in kDoubleBytes; -1 for a pair that no character can have.
constexpr int doubleByteIndex(std::uint8_t lead, std::uint8_t trail) {
  if (!isShiftJisLeadByte(lead) || trail < 0x40 || trail > 0xFC) return -1;
  const int leadIndex = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
  return leadIndex * kTrailByteCount + (trail - 0x40);
}

// A character of the basic plane and its bytes: one byte, or lead × 256 + trail.
struct Encoding {
  std::uint16_t codePoint;
  std::uint16_t bytes;
};

// The character of each single byte; 0 where the byte is no character (but for NUL itself).
extern const std::uint16_t kSingleBytes[256];
// The character of each pair at doubleByteIndex; 0 where the pair is none.
extern const std::uint16_t kDoubleBytes[kDoubleByteCount];
// Every character that the code page holds, in ascending order of code point, with the
// bytes that glibc writes for it (where several pairs read as one character, its choice).
extern const std::size_t kEncodingCount;
extern const Encoding kEncodings[];

}  // namespace qa98::cp932_table
