#include "present/stage.h"

#include "content/image_data.h"
#include "machine/services.h"
#include "present/pattern_blit.h"
#include "present/spin_wait.h"
#include "present/title_bar.h"
#include "program_base/screen_layout.h"

namespace qa98 {

StageTable gStageTable{};

namespace {

constexpr auto kConsole = ConsoleHandle::standardError;

// Bytes of the 8 pixel lines that make one unit of a slot's row.
constexpr int kRowUnitBytes = 8 * kPlaneLineBytes;

struct SlotPlace {
  std::int16_t pattern;
  std::int16_t column;
  std::int16_t row;
};

// The nineteen places: the framed host at the top, the centre block of six around the
// animated slot 1, two rows of five audience faces left and right, and the figure beside the
// question box (slot 18, animated).
constexpr SlotPlace kSlotPlaces[kStageSlotCount] = {
    {0, 36, 3},   {1, 36, 10},  {3, 30, 10},  {4, 42, 10},  {5, 36, 16},
    {6, 30, 16},  {7, 42, 16},  {8, 3, 12},   {9, 9, 12},   {10, 15, 12},
    {11, 21, 12}, {12, 27, 12}, {13, 44, 12}, {14, 50, 12}, {15, 56, 12},
    {16, 62, 12}, {17, 68, 12}, {18, 74, 12}, {19, 1, 22},
};

enum Colour : int { kCyan = 3, kYellow = 6 };
enum RectangleControl : int { kOutline = 2 };

void placePattern(int slot, std::int16_t pattern) {
  blitPattern(gStageTable.slots[slot].planeOffset, pattern);
}

void drawFrame() {
  // Three yellow lines around the framed place, one pixel apart.
  setDrawColour(kYellow);
  drawRectangle(kOutline, 287, 23, 336, 72);
  drawRectangle(kOutline, 286, 22, 337, 73);
  drawRectangle(kOutline, 285, 21, 338, 74);
  drawTitleBar();
  // The question box around rows 11 to 15, the answer box around rows 17 to 24.
  setDrawColour(kYellow);
  drawRectangle(kOutline, 71, 159, 599, 240);
  setDrawColour(kCyan);
  drawRectangle(kOutline, 71, 255, 599, 384);
}

}  // namespace

void initStageTable() {
  for (int slot = 0; slot < kStageSlotCount; ++slot) {
    gStageTable.slots[slot].pattern = kSlotPlaces[slot].pattern;
    gStageTable.slots[slot].column = kSlotPlaces[slot].column;
    gStageTable.slots[slot].row = kSlotPlaces[slot].row;
  }
}

void drawStage() {
  for (StageSlot& slot : gStageTable.slots) {
    slot.planeOffset = static_cast<std::int16_t>(slot.row * kRowUnitBytes + slot.column);
  }
  // Slot order matters: where places overlap the later slot covers the earlier. Slot 1 is
  // left for showStage.
  placePattern(0, gStageTable.slots[0].pattern);
  for (int slot = 2; slot < kStageSlotCount; ++slot) {
    placePattern(slot, gStageTable.slots[slot].pattern);
  }
  drawFrame();
}

void showStage() {
  setDrawPage(1);
  // The animated places get their starting patterns before the page is shown.
  placePattern(kPresenterSlot, kPresenterIdle);
  placePattern(kAssistantSlot, kAssistantIdle);
  setShownPage(1);
  clearScreen(4);
  printProgramTitle();
  consoleWrite(kConsole, "\x1b[%d;%dH\x1b[7;33m%s\x1b[m", kQuestionLabelRow, kLabelColumn,
               gCaptions.text[1]);
  consoleWrite(kConsole, "\x1b[%d;%dH\x1b[7;36m%s\x1b[m", kAnswerLabelRow, kLabelColumn,
               gCaptions.text[2]);
}

void playClosingAnimation() {
  constexpr std::uint32_t kFrameWait = 100000;
  for (int wave = 0; wave < 3; ++wave) {
    spinWait(kFrameWait);
    placePattern(kAssistantSlot, kAssistantWaveFirst);
    spinWait(kFrameWait);
    placePattern(kAssistantSlot, kAssistantWaveSecond);
  }
  spinWait(kFrameWait);
  placePattern(kAssistantSlot, kAssistantWaveFirst);
  spinWait(kFrameWait);
}

}  // namespace qa98
