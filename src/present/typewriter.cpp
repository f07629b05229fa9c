#include "present/typewriter.h"

#include "machine/services.h"
#include "present/document_lines.h"
#include "present/spin_wait.h"
#include "program_base/screen_layout.h"
#include "program_base/wait_factor.h"

namespace qa98 {

namespace {

constexpr auto kConsole = ConsoleHandle::standardError;

constexpr std::uint16_t kSystemPortBitControl = 0x37;
constexpr std::uint8_t kBuzzerOn = 6;
constexpr std::uint8_t kBuzzerOff = 7;
constexpr int kClickEdges = 32;
constexpr std::uint32_t kClickOnCounts = 96;
constexpr std::uint32_t kClickOffCounts = 98;

// Positions count rows from the question area's top; the last is the answer area's bottom.
constexpr int kLastAreaPosition = kAnswerBottomRow - kQuestionTopRow;
constexpr int kRowsAboveBottom = kAnswerRows - 1;

// The buzzer is switched on and off 32 times each, so that it gives a short audible tick.
void click() {
  for (int edge = 0; edge < kClickEdges; ++edge) {
    writePort(kSystemPortBitControl, kBuzzerOn);
    spinWait(kClickOnCounts);
  }
  for (int edge = 0; edge < kClickEdges; ++edge) {
    writePort(kSystemPortBitControl, kBuzzerOff);
    spinWait(kClickOffCounts);
  }
}

void placeCursor(int lineIndex, int position) {
  if (position <= kLastAreaPosition) {
    consoleWrite(kConsole, "\x1b[%d;%dH\x1b[K", position + kQuestionTopRow, kLineColumn);
    return;
  }
  // The answer area is full: move it up one line by reprinting the six lines before this
  // one on rows 18 to 23, then type on the freed bottom row.
  for (int offset = 0; offset < kRowsAboveBottom; ++offset) {
    consoleWrite(kConsole, "\x1b[%d;%dH\x1b[K%s", kAnswerTopRow + offset, kLineColumn,
                 documentLine(lineIndex - kRowsAboveBottom + offset));
  }
  consoleWrite(kConsole, "\x1b[%d;%dH\x1b[K", kAnswerBottomRow, kLineColumn);
}

}  // namespace

void typeLine(std::int16_t lineIndex, std::int16_t position) {
  placeCursor(lineIndex, position);
  // WaitFactor × 100 is a 32-bit product; the delay exists only above 1.
  const bool delayEachByte = gWaitFactor > 1;
  const std::uint32_t byteDelay = static_cast<std::uint32_t>(gWaitFactor) * 100u;
  const char* line = documentLine(lineIndex);
  for (int index = 0; index < kLineSlotBytes && line[index] != '\0'; ++index) {
    const unsigned char byte = static_cast<unsigned char>(line[index]);
    consoleWrite(kConsole, "%c", byte);
    if (byte != ' ') click();
    if (delayEachByte) spinWait(byteDelay);
  }
}

}  // namespace qa98
