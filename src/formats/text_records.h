#pragma once
// The records that text data files are read into, and their limits.

#include <cstdint>

namespace qa98 {

inline constexpr int kMaxLines = 150;
inline constexpr int kLineSlotBytes = 70;  // 69 bytes of text and a NUL
inline constexpr int kTitleBytes = 80;     // 79 bytes of title and a NUL

// The document being shown: the decoded lines of one text data file and the two cursors
// that say which question group and which answer lines are on screen.
struct LineTable {
  char lines[kMaxLines][kLineSlotBytes];
  std::int16_t lineCount;
  std::int16_t questionCursor;
  std::int16_t answerCursor;
};

}  // namespace qa98
