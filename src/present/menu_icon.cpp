#include "machine/services.h"
#include "present/title_menu.h"

namespace qa98 {

namespace {

// The 16 × 16 one-colour marker of the highlighted entry, a row a word, the most
// significant bit leftmost.
constexpr std::uint16_t kMenuIconRows[16] = {
    0x0180, 0x0184, 0x0018, 0x0E60, 0x01C0, 0x000E, 0x020F, 0x038E,
    0x21EC, 0x23AC, 0x11DC, 0x107C, 0x086C, 0x07EC, 0x0386, 0x0002,
};

}  // namespace

void drawMenuIcon(int colour, int x, int y) {
  setDrawColour(colour);
  for (int dy = 0; dy < 16; ++dy) {
    for (int dx = 0; dx < 16; ++dx) {
      if (kMenuIconRows[dy] & (0x8000u >> dx)) setPixel(x + dx, y + dy);
    }
  }
}

}  // namespace qa98
