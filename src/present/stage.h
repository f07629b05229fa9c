#pragma once
#include <cstdint>

namespace qa98 {

inline constexpr int kStageSlotCount = 19;

struct StageSlot {
  std::int16_t pattern;
  std::int16_t column;  // in bytes of a plane line (8 pixels)
  std::int16_t row;     // in units of 8 pixel lines
  std::int16_t planeOffset;
};

struct StageTable {
  StageSlot slots[kStageSlotCount];
};

extern StageTable gStageTable;

void initStageTable();
void drawStage();
void blitPattern(std::int16_t planeOffset, std::int16_t pattern);
void showStage();
void playClosingAnimation();
// A real 32-bit count that the compiler cannot remove, then the clock moves on by it.
void spinWait(std::uint32_t count);

}  // namespace qa98
