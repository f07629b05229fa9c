#pragma once
#include <cstdint>

#include "program_base/screen_layout.h"

namespace qa98 {

// The menu's place, kept from one visit to the next so that it reopens on the last choice.
// Catalogue loading sets lastMenuRow for the first page; the menu keeps all three in step.
struct MenuState {
  std::int16_t menuRow = kMenuFirstRow;      // text row of the highlighted entry, 3..25
  std::int16_t menuPage = 1;                 // page shown, 1..pageCount
  std::int16_t lastMenuRow = kMenuFirstRow;  // text row of the last entry on the page shown
};

extern MenuState gMenu;

// The text row of the last entry on `page` (1-based) of a menu of `count` entries on
// `pageCount` pages: every page but the last is full.
constexpr int lastMenuRowOf(int page, int pageCount, int count) {
  if (page == pageCount) return count - (pageCount - 1) * kMenuEntriesPerPage + kMenuFirstRow - 1;
  return kMenuLastRow;
}

}  // namespace qa98
