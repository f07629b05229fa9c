#pragma once
#include <cstdint>

namespace qa98 {

// The menu's place, kept from one visit to the next so that it reopens on the last choice.
// Catalogue loading sets lastMenuRow for the first page; the menu keeps all three in step.
struct MenuState {
  std::int16_t menuRow = 3;      // text row of the highlighted entry, 3..25
  std::int16_t menuPage = 1;     // page shown, 1..pageCount
  std::int16_t lastMenuRow = 3;  // text row of the last entry on the page shown
};

extern MenuState gMenu;

}  // namespace qa98
