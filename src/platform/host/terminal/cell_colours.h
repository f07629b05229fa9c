#pragma once
// What the composed picture looks like under one text cell, seen from a terminal's distance:
// the average colour of a part of the cell's 8 × 16 pixels. Averaging is done in linear light,
// so that a thin bright line on black stays visible as a dimmer colour instead of vanishing
// into the black around it.

#include <array>
#include <cstdint>
#include <span>

#include "platform/pc98/cell_view.h"
#include "platform/pc98/machine.h"

namespace qa98::host {

struct TerminalColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool isBlack() const { return red == 0 && green == 0 && blue == 0; }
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

class ColourAverage {
 public:
  // Takes the pixels of cell (row, column) in `lines` whose bit in `mask` is clear.
  void addCell(ComposedPicture picture, int row, int column, const pc98::GlyphRows& mask,
               LineRange lines);
  // Black when no pixel was taken.
  TerminalColour average() const;

 private:
  std::array<double, 3> linearSums_{};
  int pixelCount_ = 0;
};

}  // namespace qa98::host
