#pragma once
// Reading the slots of the document for the typewriter, the paging keys and the walk. The
// cursors move by the layout of the file; an index outside the table reads as an empty line
// instead of running past it.

#include "content/line_table.h"

namespace qa98 {

inline const char* documentLine(int index) {
  if (index < 0 || index >= kMaxLines) return "";
  return gLineTable.lines[index];
}

inline bool isEmptyLine(int index) {
  return documentLine(index)[0] == '\0';
}

inline bool isSeparatorLine(int index) {
  return documentLine(index)[0] == '/';
}

}  // namespace qa98
