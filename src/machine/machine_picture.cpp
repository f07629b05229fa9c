// The machine's composed picture, for its hosts: the shown graphics page with the text screen
// in front, as RGB bytes or as 32-bit pixels of a host's texture, whole or by text rows.

#include <array>

#include "machine/cell_view.h"
#include "machine/machine.h"

namespace qa98::pc98 {

namespace {

constexpr int kCellWidth = 8;

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

// Eight pixels of one plane byte, one byte each (0 or 1), leftmost pixel in the lowest byte:
// four of them shifted and or-ed give the colour numbers of eight pixels at once.
constexpr std::array<std::uint64_t, 256> kSpreadBits = [] {
  std::array<std::uint64_t, 256> spread{};
  for (int byte = 0; byte < 256; ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      if ((byte >> (7 - bit)) & 1) spread[byte] |= std::uint64_t{1} << (bit * 8);
    }
  }
  return spread;
}();

// Three bytes a pixel, R, G, B.
struct RgbWriter {
  std::span<std::uint8_t, kComposedRgbBytes> picture;
  using Pixel = Rgb;
  static Pixel pixel(Rgb colour) { return colour; }
  void put(std::size_t index, Pixel colour) const {
    std::uint8_t* target = picture.data() + index * 3;
    target[0] = colour.red;
    target[1] = colour.green;
    target[2] = colour.blue;
  }
};

// One 32-bit word a pixel, laid out as the host's texture wants it.
struct WordWriter {
  std::span<std::uint32_t, kScreenPixels> picture;
  PixelFormat format;
  using Pixel = std::uint32_t;
  Pixel pixel(Rgb colour) const {
    return format.opaque | std::uint32_t{colour.red} << format.redShift |
           std::uint32_t{colour.green} << format.greenShift |
           std::uint32_t{colour.blue} << format.blueShift;
  }
  void put(std::size_t index, Pixel colour) const { picture[index] = colour; }
};

template <typename Writer>
void composeRows(const GraphicsScreen& graphics, const TextScreen& text, const Writer& writer,
                 TextRowSet rows) {
  using Pixel = typename Writer::Pixel;
  // Graphics first: the shown page through the palette, or black with the display off.
  std::array<Pixel, kColourCount> colours{};
  for (int index = 0; index < kColourCount; ++index) {
    const PaletteEntry& entry = graphics.palette()[index];
    colours[index] = writer.pixel({static_cast<std::uint8_t>(entry.red * 17),
                                   static_cast<std::uint8_t>(entry.green * 17),
                                   static_cast<std::uint8_t>(entry.blue * 17)});
  }
  const Page& page = graphics.page(graphics.shownPage());
  const bool displayOn = graphics.isDisplayOn();
  for (int row = 0; row < kTextRows; ++row) {
    if (!rows.test(static_cast<std::size_t>(row))) continue;
    for (int y = row * kTextRowPixelLines; y < (row + 1) * kTextRowPixelLines; ++y) {
      for (int byteColumn = 0; byteColumn < kBytesPerLine; ++byteColumn) {
        const int offset = y * kBytesPerLine + byteColumn;
        std::uint64_t numbers = 0;
        if (displayOn) {
          for (int plane = 0; plane < kPlaneCount; ++plane) {
            numbers |= kSpreadBits[page[plane][offset]] << plane;
          }
        }
        const std::size_t first = static_cast<std::size_t>(y) * kScreenWidth + byteColumn * 8;
        for (int bit = 0; bit < 8; ++bit) {
          writer.put(first + bit, colours[(numbers >> (bit * 8)) & 0xf]);
        }
      }
    }
    // Then the text in front: glyph pixels in the text colour, other pixels transparent; a
    // reversed cell the other way round. Secret hides the glyph.
    for (int column = 0; column < kTextColumns; ++column) {
      const CellLook look = cellLook(text, row, column);
      if (look.isSeeThrough()) continue;
      const TextRgb rgb = textColourRgb(look.colour);
      const Pixel colour = writer.pixel({rgb.red, rgb.green, rgb.blue});
      for (int line = 0; line < kTextRowPixelLines; ++line) {
        const std::uint8_t paint = look.paint[line];
        if (paint == 0) continue;
        const std::size_t first =
            static_cast<std::size_t>(row * kTextRowPixelLines + line) * kScreenWidth +
            column * kCellWidth;
        for (int bit = 0; bit < kCellWidth; ++bit) {
          if ((paint >> (7 - bit)) & 1) writer.put(first + bit, colour);
        }
      }
    }
  }
}

}  // namespace

void Machine::composeRgb(std::span<std::uint8_t, kComposedRgbBytes> picture) const {
  composeRgbRows(picture, kAllTextRows);
}

void Machine::composeRgbRows(std::span<std::uint8_t, kComposedRgbBytes> picture,
                             TextRowSet rows) const {
  composeRows(graphics_, text_, RgbWriter{picture}, rows);
}

void Machine::composePixelRows(std::span<std::uint32_t, kScreenPixels> picture,
                               const PixelFormat& format, TextRowSet rows) const {
  composeRows(graphics_, text_, WordWriter{picture, format}, rows);
}

}  // namespace qa98::pc98
