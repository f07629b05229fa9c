#pragma once
// The records that the image data file is read into.

#include <cstdint>

namespace qa98 {

inline constexpr int kCaptionBytes = 80;

// A pattern: 48 × 48 pixels in 16 colours, as 4 planes (plane k holds bit k of each pixel's
// colour) of 48 rows of 6 bytes, 8 neighbouring pixels a byte with the leftmost in the most
// significant bit.
inline constexpr int kPatternCount = 23;
inline constexpr int kPatternSide = 48;
inline constexpr int kPatternPlanes = 4;
inline constexpr int kPatternRowBytes = kPatternSide / 8;                   // 6
inline constexpr int kPatternPlaneBytes = kPatternSide * kPatternRowBytes;  // 288
inline constexpr int kPatternBytes = kPatternPlanes * kPatternPlaneBytes;   // 1152
inline constexpr int kPatternBankBytes = kPatternCount * kPatternBytes;

// Program title, question label, answer label.
struct Captions {
  char text[3][kCaptionBytes];
};

// The patterns one after another, each plane after plane; within a plane the six byte
// columns of 48 rows lie one after another (patternBankIndex).
struct PatternBank {
  std::uint8_t bytes[kPatternBankBytes];
};

// Where byte `column` (0..5, left to right) of pixel row `row` of `plane` of `pattern` lies in
// the PatternBank.
constexpr int patternBankIndex(int pattern, int plane, int row, int column) {
  return kPatternBytes * pattern + kPatternPlaneBytes * plane + kPatternSide * column + row;
}

}  // namespace qa98
