/*
 * Turns the composed RGB picture under a text cell into one terminal colour, averaging in linear
 * light rather than on sRGB bytes. A 256-entry table converts each byte channel to linear light.
 * ColourAverage::addCell adds those values to running sums, and it can be called several times to
 * pool cells or line ranges. average and figureOnBlack only read the sums, so either can be called
 * any number of times. contrastRatio uses the same luminance formula as figureOnBlack's threshold.
 */
#include "hosts/terminal/cell_colours.h"

#include <algorithm>
#include <cmath>

namespace qa98::host {

namespace {

// Pixels per cell row; bit 7 of a glyph row is the leftmost of these 8 pixels.
constexpr int kCellWidth = 8;
// The relative luminance that gives kFigureContrast against black, a hair above it so that
// rounding to bytes never falls below.
constexpr double kFigureLuminance = (kFigureContrast - 1.0) * 0.05 + 0.0005;

// The sRGB transfer curve, both ways.
double linearFromByte(std::uint8_t level) {
  // A function-local static, so the table is built once, on the first call.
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

// Clamping to [0, 1] before scaling keeps channels pushed past 1.0 from wrapping the byte.
std::uint8_t byteFromLinear(double linear) {
  const double value =
      linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

// The coefficients sum to 1, so white has luminance 1 and black 0.
double luminance(const std::array<double, 3>& linear) {
  return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
}

double luminance(TerminalColour colour) {
  return luminance(std::array<double, 3>{linearFromByte(colour.red), linearFromByte(colour.green),
                                         linearFromByte(colour.blue)});
}

TerminalColour fromLinear(const std::array<double, 3>& linear) {
  return {byteFromLinear(linear[0]), byteFromLinear(linear[1]), byteFromLinear(linear[2])};
}

}  // namespace

// The order of the arguments does not matter: white against black gives 1.05 / 0.05 = 21.
double contrastRatio(TerminalColour first, TerminalColour second) {
  const double lighter = std::max(luminance(first), luminance(second));
  const double darker = std::min(luminance(first), luminance(second));
  return (lighter + 0.05) / (darker + 0.05);
}

void ColourAverage::addCell(ComposedPicture picture, int row, int column,
                            const pc98::GlyphRows& mask, LineRange lines) {
  for (int line = lines.first; line < lines.first + lines.count; ++line) {
    const int y = row * pc98::kGlyphHeight + line;
    for (int bit = 0; bit < kCellWidth; ++bit) {
      // Set bits are the glyph's strokes and are skipped, so only the graphics that show between
      // strokes are averaged; an all-clear mask takes every pixel.
      if ((mask[line] >> (7 - bit)) & 1) continue;
      const std::size_t offset =
          (static_cast<std::size_t>(y) * pc98::kScreenWidth + column * kCellWidth + bit) * 3;
      // Only exact (0, 0, 0) counts as black for figureOnBlack's test.
      if (picture[offset] == 0 && picture[offset + 1] == 0 && picture[offset + 2] == 0) {
        ++blackCount_;
      }
      for (int channel = 0; channel < 3; ++channel) {
        linearSums_[channel] += linearFromByte(picture[offset + channel]);
      }
      ++pixelCount_;
    }
  }
}

TerminalColour ColourAverage::average() const {
  // Also avoids dividing by zero.
  if (pixelCount_ == 0) return {};
  return fromLinear(
      {linearSums_[0] / pixelCount_, linearSums_[1] / pixelCount_, linearSums_[2] / pixelCount_});
}

TerminalColour ColourAverage::figureOnBlack() const {
  // When no pixel was taken, blackCount_ is 0 as well, so this goes to average() and never divides
  // by zero.
  const bool isFigureOnBlack = blackCount_ > 0 && blackCount_ < pixelCount_;
  if (!isFigureOnBlack) return average();
  std::array<double, 3> linear{linearSums_[0] / pixelCount_, linearSums_[1] / pixelCount_,
                               linearSums_[2] / pixelCount_};
  const double shown = luminance(linear);
  // The threshold is kFigureLuminance = 2 × 0.05 + 0.0005 = 0.1005. Here at least one pixel is not
  // black, so shown is above zero and the division below is defined.
  if (shown >= kFigureLuminance) return average();
  // Brighter in the same hue, as far as the strongest channel allows...
  const double strongest = std::max({linear[0], linear[1], linear[2]});
  // Caps the gain so the strongest channel reaches at most 1. For a linear average of (0, 0, 0.5),
  // shown is 0.0361, so the ratio 2.78 loses to 2; blue becomes 1.0 and the luminance becomes
  // 0.0722.
  const double gain = std::min(kFigureLuminance / shown, 1.0 / strongest);
  for (double& channel : linear) channel *= gain;
  // ...then towards white for the rest.
  const double reached = luminance(linear);
  if (reached < kFigureLuminance) {
    // Mixing a fraction t towards white raises the luminance by t × (1 − reached), so it lands
    // exactly on the threshold. For the blue above, t = 0.0283 / 0.9278 ≈ 0.0305.
    const double towardsWhite = (kFigureLuminance - reached) / (1.0 - reached);
    for (double& channel : linear) channel += towardsWhite * (1.0 - channel);
  }
  return fromLinear(linear);
}

}  // namespace qa98::host
