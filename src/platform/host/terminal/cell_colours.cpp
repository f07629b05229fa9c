/*
 * Averages the composed RGB pixels under part of a text cell in linear light. Each addCell call
 * converts every unmasked pixel through the sRGB curve and adds it to per-channel sums, so several
 * calls can feed one ColourAverage. average then divides by the pixel count and converts back to
 * bytes.
 */
#include "platform/host/terminal/cell_colours.h"

#include <algorithm>
#include <cmath>

namespace qa98::host {

namespace {

constexpr int kCellWidth = 8;

// The sRGB transfer curve, both ways.
double linearFromByte(std::uint8_t level) {
  // Built on the first call; 256 entries cover every byte level, so no pow runs per pixel.
  static const std::array<double, 256> table = [] {
    std::array<double, 256> linear{};
    for (int index = 0; index < 256; ++index) {
      const double value = index / 255.0;
      linear[index] = value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    }
    return linear;
  }();
  return table[level];
}

std::uint8_t byteFromLinear(double linear) {
  const double value =
      linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
  // Clamped before scaling, so the rounded result always fits 0..255.
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

}  // namespace

void ColourAverage::addCell(ComposedPicture picture, int row, int column,
                            const pc98::GlyphRows& mask, LineRange lines) {
  for (int line = lines.first; line < lines.first + lines.count; ++line) {
    const int y = row * pc98::kGlyphHeight + line;
    for (int bit = 0; bit < kCellWidth; ++bit) {
      // Bit 7 is the cell's leftmost pixel; set bits are the glyph's strokes and are skipped.
      if ((mask[line] >> (7 - bit)) & 1) continue;
      // Three bytes per pixel and kScreenWidth pixels per line; column 2 starts at pixel 16 of
      // line y.
      const std::size_t offset =
          (static_cast<std::size_t>(y) * pc98::kScreenWidth + column * kCellWidth + bit) * 3;
      for (int channel = 0; channel < 3; ++channel) {
        linearSums_[channel] += linearFromByte(picture[offset + channel]);
      }
      ++pixelCount_;
    }
  }
}

TerminalColour ColourAverage::average() const {
  if (pixelCount_ == 0) return {};
  return {byteFromLinear(linearSums_[0] / pixelCount_),
          byteFromLinear(linearSums_[1] / pixelCount_),
          byteFromLinear(linearSums_[2] / pixelCount_)};
}

}  // namespace qa98::host
