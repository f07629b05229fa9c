#include "content/text_file.h"

namespace qa98 {

// FIXME: stub until the text file readers land.
LineTable gLineTable{};
void readTitleLine(const char*, char (&title)[kTitleBytes]) { title[0] = 0; }
void readTextLines(const char*, LineTable& table) { table.lineCount = 0; }

}  // namespace qa98
