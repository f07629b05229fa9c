#pragma once
#include <cstdint>

namespace qa98 {

// Types one slot of gLineTable at a position: 0..12 are rows 12..24, 13 and up scroll the
// answer area first and type on row 24.
void typeLine(std::int16_t lineIndex, std::int16_t position);

}  // namespace qa98
