#pragma once
#include "content/line_table.h"

namespace qa98 {

inline constexpr int kTitleBytes = 80;  // 79 bytes of title and a NUL

// The title of a text data file in the current directory; a fatal stop on failure.
void readTitleLine(const char* name, char (&title)[kTitleBytes]);
// All lines of a text data file into the table (lines and lineCount); a fatal stop on failure.
void readTextLines(const char* name, LineTable& table);

}  // namespace qa98
