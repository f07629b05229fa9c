#pragma once
// Draws the machine's 80 × 25 text screen in a terminal with ANSI escape sequences: the eight
// text colours, reverse video and underline; secret cells blank. Every character is placed by
// its cell, so characters that a terminal draws narrower or wider than the machine does never
// shift the rest of the row.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/pc98/text_screen.h"

namespace qa98 {

class TerminalFrame {
 public:
  // The whole screen, from the top left, ending with the cursor placed (and shown) as the
  // machine has it.
  std::string render(const pc98::TextScreen& screen);

  // The ANSI foreground colour (0..7) of a PC-98 text colour number G·4 + R·2 + B.
  static int ansiColour(int machineColour);

 private:
  const std::string& singleByteText(std::uint16_t code);
  const std::string& doubleByteText(std::uint16_t leftCode);

  std::unordered_map<std::uint16_t, std::string> singleCache_;
  std::unordered_map<std::uint16_t, std::string> doubleCache_;
};

}  // namespace qa98
