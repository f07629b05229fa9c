#pragma once
#include "formats/text_records.h"

namespace qa98 {

// The title of a text data file on the machine's disk; a fatal stop on failure.
void readTitleLine(const char* name, char (&title)[kTitleBytes]);
// All lines of a text data file into the table (lines and lineCount); a fatal stop on failure.
void readTextLines(const char* name, LineTable& table);

}  // namespace qa98
