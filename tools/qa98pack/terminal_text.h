#pragma once
// Text for the terminal: whatever a file, a name or an argument holds, nothing the terminal
// would act on reaches it. Control characters (C0, DEL, C1) and bytes that are not UTF-8 are
// shown as \xHH, one per byte.

#include <string>
#include <string_view>

namespace qa98::pack {

std::string escapedForTerminal(std::string_view text);

// Writes `text`, escaped, and a line feed on standard error.
void printErrorLine(std::string_view text);

}  // namespace qa98::pack
