#pragma once
// Portraits made by the tests, so that no check depends on the drawn sample portraits: each
// pattern is a solid colour with a one-pixel border and its number in black blocks along the
// top, so every pattern differs from every other and its placement can be checked by pixel.

#include "formats/image_format.h"

namespace qa98::test {

inline int syntheticFill(int pattern) {
  return 1 + pattern % 15;
}

inline int syntheticColour(int pattern, int x, int y) {
  const int fill = syntheticFill(pattern);
  if (x == 0 || y == 0 || x == kPortraitSide - 1 || y == kPortraitSide - 1) {
    return fill == 15 ? 8 : 15;
  }
  // Bit b of the pattern number as a 4 × 4 black block at x = 4 + 8b, y = 4.
  for (int bit = 0; bit < 5; ++bit) {
    const int left = 4 + 8 * bit;
    if ((pattern >> bit & 1) != 0 && x >= left && x < left + 4 && y >= 4 && y < 8) return 0;
  }
  return fill;
}

inline PortraitSet syntheticPortraits() {
  PortraitSet portraits{};
  for (int pattern = 0; pattern < kPatternCount; ++pattern) {
    for (int y = 0; y < kPortraitSide; ++y) {
      for (int x = 0; x < kPortraitSide; ++x) {
        portraits[pattern][y * kPortraitSide + x] =
            static_cast<std::uint8_t>(syntheticColour(pattern, x, y));
      }
    }
  }
  return portraits;
}

}  // namespace qa98::test
