#pragma once
#include <cstdint>

namespace qa98 {

// Shows the catalogue's titles, 23 to a page, on the cleared page 0, throws away keys typed
// before it opened, and returns the 0-based index of the entry chosen with Return. The
// confirmed ESC key restores the screen and ends the program (ProgramExit).
int runTitleMenu(std::int16_t count);
// The 16 × 16 marker of the highlighted entry, pixel by pixel in `colour` (0 erases it); the
// drawing colour stays at `colour`.
void drawMenuIcon(int colour, int x, int y);

}  // namespace qa98
