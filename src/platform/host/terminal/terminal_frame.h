#pragma once
// Draws the machine's screen in a terminal with ANSI escape sequences. Text cells show their
// character in the eight text colours, reverse video and underline, over the average colour of
// the graphics that the glyph lets through. A cell that lets all graphics through (a blank, a
// secret cell) shows them as one upper half block: foreground the top 8 × 8 pixels, background
// the bottom 8 × 8, in 24-bit colour. The machine's black is the terminal's own background.
// Every character is placed by its cell, so characters that a terminal draws narrower or wider
// than the machine does never shift the rest of the row. Only rows that changed since the
// previous frame are drawn again.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/terminal/cell_colours.h"
#include "platform/pc98/machine.h"
#include "platform/pc98/text_screen.h"

namespace qa98::host {

class TerminalFrame {
 public:
  // The rows that changed, then the cursor placed (and shown) as the machine has it. The
  // first frame draws every row.
  std::string render(const pc98::Machine& machine);
  std::string render(const pc98::TextScreen& screen, ComposedPicture picture);
  // The next frame draws every row again, as after the terminal was cleared.
  void forgetShownRows() { shownRows_ = {}; }

  // The ANSI foreground colour (0..7) of a PC-98 text colour number G·4 + R·2 + B.
  static int ansiColour(int machineColour);

 private:
  std::string renderRow(const pc98::TextScreen& screen, ComposedPicture picture, int row);

  std::vector<std::uint8_t> picture_;
  std::array<std::string, pc98::kTextRows> shownRows_;
};

}  // namespace qa98::host
