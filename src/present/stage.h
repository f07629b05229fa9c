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

// The two animated places and the patterns they take in turn.
inline constexpr int kPresenterSlot = 1;
inline constexpr std::int16_t kPresenterIdle = 1;
inline constexpr std::int16_t kPresenterSpeaking = 2;
inline constexpr int kAssistantSlot = 18;
inline constexpr std::int16_t kAssistantIdle = 19;
inline constexpr std::int16_t kAssistantAnswering = 20;
inline constexpr std::int16_t kAssistantWaveFirst = 21;
inline constexpr std::int16_t kAssistantWaveSecond = 22;

// Fills pattern, column and row of every slot; called once at start-up.
void initStageTable();
// Computes the plane offsets and draws every slot but slot 1, then the frame, on the drawing
// page (page 1; page 0 stays shown).
void drawStage();
// Page 1 drawn and shown with the animated slots reset, the text cleared, the captions printed.
void showStage();
// Slot 18 waves: seven swaps between eight waits of 100000 counts.
void playClosingAnimation();

}  // namespace qa98
