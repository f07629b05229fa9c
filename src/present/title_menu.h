#pragma once
#include <cstdint>

namespace qa98 {

// The menu's place, kept from one visit to the next.
struct MenuState {
  std::int16_t menuRow = 3;
  std::int16_t menuPage = 1;
  std::int16_t lastMenuRow = 3;
};

extern MenuState gMenu;

// Shows the catalogue's titles and returns the chosen 0-based index; ends the program on ESC.
int runTitleMenu(std::int16_t count);
void drawMenuIcon(int colour, int x, int y);

}  // namespace qa98
