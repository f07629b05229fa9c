#include "app/run.h"
#include "platform/pc98/cell_view.h"
#include "platform/pc98/console.h"
#include "platform/pc98/text_screen.h"

namespace qa98::app {

TextBitmap drawInMachineFont(std::string_view shiftJis) {
  // The text goes through the machine's own console and cells, on a screen of its own.
  pc98::TextScreen screen;
  pc98::Console console(screen);
  for (const char byte : shiftJis.substr(0, pc98::kTextColumns * 2)) {
    const auto value = static_cast<std::uint8_t>(byte);
    if (value < 0x20 || value == 0x7F) continue;  // a label is text, never a control
    console.put(value);
    if (screen.cursorRow() > 0 || screen.isWrapPending()) break;
  }
  int cells =
      screen.cursorRow() > 0 || screen.isWrapPending() ? pc98::kTextColumns : screen.cursorColumn();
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
