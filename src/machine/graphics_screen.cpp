/*
 * Keeps the graphics pages as bit planes and draws on the selected draw page. setPixel and
 * drawRectangle clip to the screen and pass horizontal spans to fillSpan, which writes each bit of
 * the draw colour into its own plane at every pixel. pixel reads a colour back by gathering the
 * same bit from each plane of a page. The draw page and the shown page are chosen independently,
 * and the palette starts as the eight-colour one.
 */
#include "machine/private/graphics_screen.h"

#include <algorithm>
#include <utility>

namespace qa98::pc98 {

GraphicsScreen::GraphicsScreen() : palette_(eightColourPalette()) {}

Palette GraphicsScreen::sixteenColourPalette() {
  return {{{0, 0, 0},
           {0, 0, 15},
           {0, 15, 0},
           {0, 15, 15},
           {15, 0, 0},
           {15, 0, 15},
           {15, 15, 0},
           {15, 15, 15},
           {8, 8, 8},
           {0, 0, 8},
           {0, 8, 0},
           {0, 8, 8},
           {8, 0, 0},
           {8, 0, 8},
           {8, 8, 0},
           {12, 12, 12}}};
}

// Digital order: bit 0 blue, bit 1 red, bit 2 green; the fourth plane is not shown.
Palette GraphicsScreen::eightColourPalette() {
  Palette palette{};
  for (int index = 0; index < kColourCount; ++index) {
    const auto level = [&](int bit) -> std::uint8_t { return (index >> bit) & 1 ? 15 : 0; };
    // Entries are red, green, blue: index 5 (bits 0 and 2) gives {0, 15, 15}. Bit 3 is never read,
    // so an index with it set gets the same colour as the index without it.
    palette[index] = {level(1), level(2), level(0)};
  }
  return palette;
}

void GraphicsScreen::setDrawPage(int page) {
  // An out-of-range page is ignored and the previous draw page stays selected.
  if (page >= 0 && page < kPageCount) drawPage_ = page;
}

void GraphicsScreen::setShownPage(int page) {
  if (page >= 0 && page < kPageCount) shownPage_ = page;
}

void GraphicsScreen::setPixel(int x, int y) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  // fillSpan checks no bounds, so every caller clips before calling it.
  fillSpan(y, x, x);
}

// Precondition: y and both x values lie on the screen.
void GraphicsScreen::fillSpan(int y, int xFrom, int xTo) {
  Page& target = pages_[drawPage_];
  for (int x = xFrom; x <= xTo; ++x) {
    // For x = 13 the pixel is in byte 1 of the line, and the mask is 0x80 >> 5 = 0x04.
    const int offset = y * kBytesPerLine + x / 8;
    const auto mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
    for (int plane = 0; plane < kPlaneCount; ++plane) {
      // Colour 5 sets the bit in planes 0 and 2 and clears it in every other plane, so a pixel
      // always takes exactly the draw colour.
      if ((drawColour_ >> plane) & 1) {
        target[plane][offset] |= mask;
      } else {
        target[plane][offset] &= static_cast<std::uint8_t>(~mask);
      }
    }
  }
}

void GraphicsScreen::drawRectangle(RectangleStyle style, int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2);
  const int right = std::max(x1, x2);
  const int top = std::min(y1, y2);
  const int bottom = std::max(y1, y2);
  const int clippedLeft = std::max(left, 0);
  const int clippedRight = std::min(right, kScreenWidth - 1);
  const int clippedTop = std::max(top, 0);
  const int clippedBottom = std::min(bottom, kScreenHeight - 1);
  // The rectangle lies wholly off the screen.
  if (clippedLeft > clippedRight || clippedTop > clippedBottom) return;
  for (int y = clippedTop; y <= clippedBottom; ++y) {
    // Only clipped rows are visited, and the test uses the unclipped top and bottom: with top =
    // −5, row 0 gets only the sides, as the top edge is off the screen.
    if (style == RectangleStyle::filled || y == top || y == bottom) {
      fillSpan(y, clippedLeft, clippedRight);
    } else {
      // The sides exist only where they lie on the screen.
      if (left == clippedLeft) fillSpan(y, left, left);
      if (right == clippedRight) fillSpan(y, right, right);
    }
  }
}

// The page number is not checked; callers pass 0..kPageCount − 1.
void GraphicsScreen::clearPage(int page) {
  for (Plane& plane : pages_[page]) plane.fill(0);
}

int GraphicsScreen::pixel(int page, int x, int y) const {
  if (page < 0 || page >= kPageCount || x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) {
    return 0;
  }
  const int offset = y * kBytesPerLine + x / 8;
  const int bit = 7 - x % 8;
  int colour = 0;
  for (int plane = 0; plane < kPlaneCount; ++plane) {
    // Plane n supplies bit n of the colour: a pixel set in planes 0 and 2 reads back as 5.
    colour |= ((pages_[page][plane][offset] >> bit) & 1) << plane;
  }
  return colour;
}

}  // namespace qa98::pc98
