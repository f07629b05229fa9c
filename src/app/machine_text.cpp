#include "app/run.h"
#include "machine/cell_view.h"
#include "machine/console.h"
#include "machine/text_screen.h"

namespace qa98::app {

TextBitmap drawInMachineFont(std::string_view shiftJis) {
  // The text goes through the machine's own console and cells, on a screen of its own: escape
  // sequences and control bytes do what they do there, and the first row is what is drawn.
  pc98::TextScreen screen;
  pc98::Console console(screen);
  for (const char byte : shiftJis.substr(0, pc98::kTextColumns * 2)) {
    console.put(static_cast<std::uint8_t>(byte));
  }
  int cells = 0;
  for (int column = 0; column < pc98::kTextColumns; ++column) {
    if (screen.cell(0, column).code != pc98::kBlankCode) cells = column + 1;
  }
  TextBitmap bitmap;
  bitmap.width = cells * 8;
  bitmap.height = pc98::kGlyphHeight;
  bitmap.pixels.assign(static_cast<std::size_t>(bitmap.width * bitmap.height), 0);
  for (int column = 0; column < cells; ++column) {
    const pc98::CellLook look = pc98::cellLook(screen, 0, column);
    for (int line = 0; line < pc98::kGlyphHeight; ++line) {
      for (int bit = 0; bit < 8; ++bit) {
        if (look.paint[static_cast<std::size_t>(line)] & (0x80 >> bit)) {
          bitmap.pixels[static_cast<std::size_t>(line * bitmap.width + column * 8 + bit)] = 1;
        }
      }
    }
  }
  return bitmap;
}

}  // namespace qa98::app
