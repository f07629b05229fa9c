#pragma once
#include <cstdint>

namespace qa98 {

inline constexpr int kMaxLines = 150;
inline constexpr int kLineSlotBytes = 70;  // 69 bytes of text and a NUL

// The document being shown: the decoded lines of one text data file and the two cursors
// that say which question group and which answer lines are on screen.
struct LineTable {
  char lines[kMaxLines][kLineSlotBytes];
  std::int16_t lineCount;
  std::int16_t questionCursor;
  std::int16_t answerCursor;
};

extern LineTable gLineTable;

}  // namespace qa98
