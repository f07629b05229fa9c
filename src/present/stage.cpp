#include "present/stage.h"

namespace qa98 {

// FIXME: stub until the stage lands.
StageTable gStageTable{};
void initStageTable() {}
void drawStage() {}
void blitPattern(std::int16_t, std::int16_t) {}
void showStage() {}
void playClosingAnimation() {}
void spinWait(std::uint32_t) {}

}  // namespace qa98
