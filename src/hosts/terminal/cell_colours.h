#pragma once
// What the composed picture looks like under one text cell, seen from a terminal's distance:
// the average colour of a part of the cell's 8 × 16 pixels. Averaging is done in linear light,
// so that a thin bright line on black stays visible as a dimmer colour instead of vanishing
// into the black around it.

#include <array>
#include <cstdint>
#include <span>

#include "machine/cell_view.h"
#include "machine/machine.h"

namespace qa98::host {

struct TerminalColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const TerminalColour&, const TerminalColour&) = default;
};

using ComposedPicture = std::span<const std::uint8_t, pc98::kComposedRgbBytes>;

// Raster lines [first, first + count) of a cell.
struct LineRange {
  int first;
  int count;
};
inline constexpr LineRange kTopHalf{0, pc98::kGlyphHeight / 2};
inline constexpr LineRange kBottomHalf{pc98::kGlyphHeight / 2, pc98::kGlyphHeight / 2};
inline constexpr LineRange kWholeCell{0, pc98::kGlyphHeight};

// The least contrast against black that a figure on black keeps (WCAG's ratio of relative
// luminances, each plus 0.05).
inline constexpr double kFigureContrast = 3.0;

// WCAG's contrast ratio of two colours, 1 to 21.
double contrastRatio(TerminalColour first, TerminalColour second);

class ColourAverage {
 public:
  // Takes the pixels of cell (row, column) in `lines` whose bit in `mask` is clear.
  void addCell(ComposedPicture picture, int row, int column, const pc98::GlyphRows& mask,
               LineRange lines);
  // Black when no pixel was taken.
  TerminalColour average() const;
  // The average as a picture cell shows it: where a figure stands on black (some pixels black,
  // some not), no darker than kFigureContrast against black, so that a small bright figure (the
  // menu's marker) does not average away into the black around it. The figure's hue is kept;
  // a colour too dark for the ratio at full strength (pure blue) is lightened towards white.
  TerminalColour figureOnBlack() const;

 private:
  std::array<double, 3> linearSums_{};
  int pixelCount_ = 0;
  int blackCount_ = 0;
};

}  // namespace qa98::host
