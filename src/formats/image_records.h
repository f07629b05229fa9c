#pragma once
// The records that the image data file is read into.

#include <cstdint>

namespace qa98 {

inline constexpr int kCaptionBytes = 80;
inline constexpr int kPatternCount = 23;
inline constexpr int kPatternBytes = 1152;  // 4 planes × 48 rows × 6 byte columns
inline constexpr int kPatternBankBytes = kPatternCount * kPatternBytes;

// Program title, question label, answer label.
struct Captions {
  char text[3][kCaptionBytes];
};

// Within a plane the six byte columns of 48 rows lie one after another:
// byte c of row r of plane k of pattern p is at 1152·p + 288·k + 48·c + r.
struct PatternBank {
  std::uint8_t bytes[kPatternBankBytes];
};

}  // namespace qa98
