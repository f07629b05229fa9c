#pragma once
// Lines for the terminal: whatever a file, a name or an argument holds, nothing the terminal
// would act on reaches it (common/escaped_text.h).

#include <string_view>

#include "common/escaped_text.h"

namespace qa98::pack {

// Writes `text`, escaped, and a line feed on standard error.
void printErrorLine(std::string_view text);
// The same on standard output: what a command did, when all went well.
void printOutputLine(std::string_view text);

}  // namespace qa98::pack
