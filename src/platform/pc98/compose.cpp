/*
 * Composes the machine's picture into a 640 × 400 RGB buffer. First every pixel gets its graphics
 * colour from the shown page's bit planes through the palette. Then the text screen is painted
 * over it, cell by cell. Text pixels are written only where a glyph line has a bit set, so the
 * graphics show through everywhere else.
 */
#include <array>

#include "platform/pc98/cell_view.h"
#include "platform/pc98/machine.h"

namespace qa98::pc98 {

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

void putPixel(std::span<std::uint8_t, kComposedRgbBytes> picture, int x, int y, Rgb colour) {
  // Three bytes per pixel, row after row: x 1, y 1 lands at (640 + 1) × 3 = 1923.
  const std::size_t offset = (std::size_t{static_cast<std::size_t>(y)} * kScreenWidth + x) * 3;
  picture[offset] = colour.red;
  picture[offset + 1] = colour.green;
  picture[offset + 2] = colour.blue;
}

}  // namespace

void Machine::composeRgb(std::span<std::uint8_t, kComposedRgbBytes> picture) const {
  // Graphics first: the shown page through the palette, or black with the display off.
  std::array<Rgb, kColourCount> colours{};
  for (int index = 0; index < kColourCount; ++index) {
    const PaletteEntry& entry = graphics_.palette()[index];
    // Multiplying by 17 spreads palette levels 0..15 over 0..255: 15 × 17 = 255, 8 × 17 = 136.
    colours[index] = {static_cast<std::uint8_t>(entry.red * 17),
                      static_cast<std::uint8_t>(entry.green * 17),
                      static_cast<std::uint8_t>(entry.blue * 17)};
  }
  const Page& page = graphics_.page(graphics_.shownPage());
  const bool displayOn = graphics_.isDisplayOn();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int byteColumn = 0; byteColumn < kBytesPerLine; ++byteColumn) {
      const int offset = y * kBytesPerLine + byteColumn;
      for (int bit = 0; bit < 8; ++bit) {
        int colour = 0;
        if (displayOn) {
          for (int plane = 0; plane < kPlaneCount; ++plane) {
            // Bit 7 of each byte is the leftmost of its eight pixels, and plane n gives bit n of
            // the colour index. A pixel set in planes 0 and 2 takes colour 5.
            colour |= ((page[plane][offset] >> (7 - bit)) & 1) << plane;
          }
        }
        putPixel(picture, byteColumn * 8 + bit, y, colours[colour]);
      }
    }
  }
  // Then the text in front: glyph pixels in the text colour, other pixels transparent; a
  // reversed cell the other way round. Secret hides the glyph.
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      // cellLook gives the cell's colour and its sixteen glyph lines as they should be painted. An
      // all-zero line is skipped, leaving the graphics below it as they are.
      const CellLook look = cellLook(text_, row, column);
      const TextRgb text = textColourRgb(look.colour);
      const Rgb colour{text.red, text.green, text.blue};
      for (int line = 0; line < kCellHeight; ++line) {
        if (look.paint[line] == 0) continue;
        for (int bit = 0; bit < kCellWidth; ++bit) {
          if ((look.paint[line] >> (7 - bit)) & 1) {
            // Cell (row 2, column 3) starts at pixel x 24, y 32.
            putPixel(picture, column * kCellWidth + bit, row * kCellHeight + line, colour);
          }
        }
      }
    }
  }
}

}  // namespace qa98::pc98
