/*
 * Types the document in gLineTable while the portraits change: a question group from
 * questionCursor, then answer lines from answerCursor until an empty line, which changes the
 * portraits, clears both areas and brings the next group. Both cursors are advanced in place, so
 * they must already be placed; afterwards the paging keys run until handlePagingKey returns 0.
 */
#include "flow/present_document.h"

#include "content/line_table.h"
#include "machine/services.h"
#include "present/document_lines.h"
#include "present/paging_keys.h"
#include "present/pattern_blit.h"
#include "present/spin_wait.h"
#include "present/stage.h"
#include "present/typewriter.h"
#include "program_base/screen_layout.h"

namespace qa98 {

namespace {

constexpr auto kConsole = ConsoleHandle::standardError;

constexpr std::uint32_t kOpeningPause = 300000;
constexpr std::uint32_t kAnswerStartPause = 300000;
constexpr std::uint32_t kQuestionChangePause = 150000;
constexpr std::uint32_t kLinePause = 30000;
// typeLine's position of the answer area's top row.
constexpr int kFirstAnswerPosition = kAnswerTopRow - kQuestionTopRow;

void placeAt(int slot, std::int16_t pattern) {
  blitPattern(gStageTable.slots[slot].planeOffset, pattern);
}

// The assistant turns to answer, then the presenter speaks.
void startAnswer() {
  placeAt(kAssistantSlot, kAssistantAnswering);
  spinWait(kAnswerStartPause);
  placeAt(kPresenterSlot, kPresenterSpeaking);
}

void changeQuestion() {
  placeAt(kPresenterSlot, kPresenterIdle);
  spinWait(kQuestionChangePause);
  placeAt(kAssistantSlot, kAssistantIdle);
}

void typeQuestionGroup() {
  // Types kQuestionRows lines at positions 0 upward and leaves questionCursor just past the group.
  for (int position = 0; position < kQuestionRows; ++position) {
    typeLine(gLineTable.questionCursor, static_cast<std::int16_t>(position));
    spinWait(kLinePause);
    ++gLineTable.questionCursor;
  }
}

void clearQuestionAndAnswerAreas() {
  for (int row = kQuestionTopRow; row <= kQuestionBottomRow; ++row) {
    // Moves to the row at kLabelColumn, then erases to the line's end; the columns left of it
    // stay.
    consoleWrite(kConsole, "\x1b[%d;%dH\x1b[K", row, kLabelColumn);
  }
  for (int row = kAnswerTopRow; row <= kAnswerBottomRow; ++row) {
    consoleWrite(kConsole, "\x1b[%d;%dH\x1b[K", row, kLabelColumn);
  }
}

void typeDocument() {
  LineTable& document = gLineTable;
  spinWait(kOpeningPause);
  typeQuestionGroup();
  startAnswer();
  int typedInBlock = 0;
  while (document.answerCursor < document.lineCount) {
    // The empty line itself is never typed: it is stepped over, and the line after it starts the
    // new block at the answer area's top row.
    if (isEmptyLine(document.answerCursor)) {
      changeQuestion();
      clearQuestionAndAnswerAreas();
      typeQuestionGroup();
      typedInBlock = 0;
      ++document.answerCursor;
      startAnswer();
    }
    typeLine(document.answerCursor, static_cast<std::int16_t>(typedInBlock + kFirstAnswerPosition));
    // Once the area is full the scroll paces the typing; those lines get no pause.
    if (typedInBlock < kAnswerRows) spinWait(kLinePause);
    ++typedInBlock;
    ++document.answerCursor;
  }
  placeAt(kPresenterSlot, kPresenterIdle);
}

}  // namespace

void presentDocument() {
  LineTable& document = gLineTable;
  // With answerCursor already at lineCount nothing is typed and the paging keys start at once.
  if (document.answerCursor < document.lineCount) typeDocument();
  // The paging keys expect answerCursor on the lowest line on screen: the file's last line.
  --document.answerCursor;
  while (handlePagingKey(document.lineCount) != 0) {
  }
}

}  // namespace qa98
