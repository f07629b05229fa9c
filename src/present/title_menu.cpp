#include "present/title_menu.h"

namespace qa98 {

// FIXME: stub until the title menu lands.
MenuState gMenu{};
int runTitleMenu(std::int16_t) { return 0; }
void drawMenuIcon(int, int, int) {}

}  // namespace qa98
