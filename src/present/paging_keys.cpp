#include "present/paging_keys.h"

#include "machine/services.h"
#include "present/document_lines.h"
#include "present/keys.h"
#include "program_base/screen_layout.h"

namespace qa98 {

namespace {

constexpr auto kConsole = ConsoleHandle::standardError;

LineTable& table() {
  return gLineTable;
}

void ringBell() {
  consoleWrite(kConsole, "\a");
}

// Prints the question group at questionCursor on rows 12 to 15; questionCursor ends 4 higher.
void printQuestion() {
  for (int row = kQuestionTopRow; row <= kQuestionBottomRow; ++row) {
    consoleWrite(kConsole, "\x1b[%d;%dH\x1b[K", row, kLineColumn);
    consoleWrite(kConsole, "%s", documentLine(table().questionCursor));
    ++table().questionCursor;
  }
}

void clearAnswerArea() {
  for (int row = kAnswerTopRow; row <= kAnswerBottomRow; ++row) {
    consoleWrite(kConsole, "\x1b[%d;%dH\x1b[K", row, kLineColumn);
  }
}

// Prints lineCount lines from answerCursor on, from row 18 down; answerCursor ends on the
// last line printed.
void redrawAnswer(int lineCount) {
  for (int offset = 0; offset < lineCount; ++offset) {
    consoleWrite(kConsole, "\x1b[%d;%dH\x1b[K", kAnswerTopRow + offset, kLineColumn);
    consoleWrite(kConsole, "%s", documentLine(table().answerCursor));
    ++table().answerCursor;
  }
  --table().answerCursor;
}

// The empty line that ends the block holding `from`, or lineCount.
int findBlockEnd(int from, int lineCount) {
  int index = from;
  while (index < lineCount && !isEmptyLine(index)) ++index;
  return index;
}

// The empty line or separator line just above the block holding `from`.
int findBlockStart(int from) {
  int index = from;
  while (index > 0 && !isEmptyLine(index) && !isSeparatorLine(index)) --index;
  return index;
}

void moveDown(int lineCount) {
  LineTable& document = table();
  if (document.answerCursor == lineCount - 1) {
    ringBell();
    return;
  }
  const int blockEnd = findBlockEnd(document.answerCursor, lineCount);
  if (blockEnd - document.answerCursor >= 2) {
    // Lines remain below the area: move it down by one.
    document.answerCursor = static_cast<std::int16_t>(document.answerCursor - 5);
    redrawAnswer(kAnswerRows);
    return;
  }
  printQuestion();
  document.answerCursor = static_cast<std::int16_t>(blockEnd + 1);
  const int nextEnd = findBlockEnd(document.answerCursor, lineCount);
  const int nextLength = nextEnd - document.answerCursor;
  if (nextLength < kAnswerRows + 1) {
    clearAnswerArea();
    redrawAnswer(nextLength);
  } else {
    redrawAnswer(kAnswerRows);
  }
}

void moveUp() {
  LineTable& document = table();
  const int blockStart = findBlockStart(document.answerCursor);
  const bool linesAboveArea = document.answerCursor - blockStart >= kAnswerRows + 1;
  if (isSeparatorLine(blockStart) && !linesAboveArea) {
    ringBell();
    return;
  }
  if (linesAboveArea) {
    // Lines remain above the area: move it up by one.
    document.answerCursor = static_cast<std::int16_t>(document.answerCursor - kAnswerRows);
    redrawAnswer(kAnswerRows);
    return;
  }
  // Back to the previous question and the end of its answer block.
  document.questionCursor = static_cast<std::int16_t>(document.questionCursor - 8);
  printQuestion();
  document.answerCursor = static_cast<std::int16_t>(blockStart - 1);
  const int previousStart = findBlockStart(blockStart - 1);
  const int previousLength = document.answerCursor - previousStart;
  if (previousLength < kAnswerRows + 1) {
    clearAnswerArea();
    document.answerCursor = static_cast<std::int16_t>(previousStart + 1);
    redrawAnswer(previousLength);
  } else {
    document.answerCursor = static_cast<std::int16_t>(document.answerCursor - 6);
    redrawAnswer(kAnswerRows);
  }
}

}  // namespace

std::int16_t handlePagingKey(std::int16_t lineCount) {
  const int boundedLineCount = lineCount < kMaxLines ? lineCount : kMaxLines;
  switch (waitKey()) {
    case kKeyDown:
      moveDown(boundedLineCount);
      return 1;
    case kKeyUp:
      moveUp();
      return 1;
    case kKeyEscape:
      if (readPort(kKeyboardDataPort) == kEscapeScanCode) return 0;
      ringBell();
      return 1;
    default:
      ringBell();
      return 1;
  }
}

}  // namespace qa98
