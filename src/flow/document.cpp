#include "flow/document.h"

#include <algorithm>
#include <cstring>

#include "content/line_table.h"

namespace qa98 {

// The walk and the paging keys rely on the layout of the file: question groups of four lines,
// one separator line, then answer blocks parted by single empty lines, no more blocks than
// groups. A file that breaks it is repaired here, in the table, so that the question area only
// ever shows question lines and the answer area only answer lines of the table.

namespace {

constexpr char kSeparatorByte = '/';
constexpr int kQuestionGroupLines = 4;

bool isSeparator(const char* line) {
  return line[0] == kSeparatorByte;
}
bool isEmpty(const char* line) {
  return line[0] == '\0';
}

int findSeparator(const LineTable& table) {
  for (int index = 0; index < table.lineCount; ++index) {
    if (isSeparator(table.lines[index])) return index;
  }
  return -1;
}

// No separator line: one is added at the end (over line 149 in a full table), leaving the
// answer part empty.
int addSeparator(LineTable& table) {
  table.lineCount = std::min<std::int16_t>(table.lineCount, kMaxLines - 1);
  const int separator = table.lineCount;
  std::strcpy(table.lines[separator], "/");
  ++table.lineCount;
  return separator;
}

// Fills the last question group up to four lines with empty lines before the separator; the
// answer lines that no longer fit in the table are lost from the end. Returns the separator's
// new place.
int padQuestionPart(LineTable& table, int separator) {
  const int questionLines = std::max(separator - 1, 0);
  const int padding =
      (kQuestionGroupLines - questionLines % kQuestionGroupLines) % kQuestionGroupLines;
  if (padding == 0) return separator;
  const int newCount = std::min(table.lineCount + padding, kMaxLines);
  for (int index = newCount - 1; index >= separator + padding; --index) {
    std::memcpy(table.lines[index], table.lines[index - padding], kLineSlotBytes);
  }
  for (int index = separator; index < separator + padding; ++index) table.lines[index][0] = '\0';
  table.lineCount = static_cast<std::int16_t>(newCount);
  return separator + padding;
}

// Rewrites the answer part as blocks parted by single empty lines, no more blocks than there
// are question groups: empty lines at its start and end go, runs of them become one, and a
// second separator line ends it.
void normaliseAnswerPart(LineTable& table, int separator) {
  const int groups = std::max(separator - 1, 0) / kQuestionGroupLines;
  int kept = separator + 1;
  int blocks = 0;
  bool inBlock = false;
  bool gapPending = false;
  for (int index = separator + 1; index < table.lineCount; ++index) {
    const char* line = table.lines[index];
    if (isSeparator(line)) break;
    if (isEmpty(line)) {
      gapPending = inBlock;
      continue;
    }
    if (!inBlock || gapPending) {
      if (blocks == groups) break;
      // An empty line was dropped before this one, so `kept` is behind `index` here.
      if (gapPending) table.lines[kept++][0] = '\0';
      ++blocks;
      inBlock = true;
      gapPending = false;
    }
    if (kept != index) std::memcpy(table.lines[kept], line, kLineSlotBytes);
    ++kept;
  }
  table.lineCount = static_cast<std::int16_t>(kept);
}

}  // namespace

void openDocument() {
  LineTable& table = gLineTable;
  table.lineCount = std::clamp<std::int16_t>(table.lineCount, 0, kMaxLines);
  int separator = findSeparator(table);
  if (separator < 0) separator = addSeparator(table);
  separator = padQuestionPart(table, separator);
  normaliseAnswerPart(table, separator);
  table.questionCursor = 1;
  table.answerCursor = static_cast<std::int16_t>(separator + 1);
}

}  // namespace qa98
