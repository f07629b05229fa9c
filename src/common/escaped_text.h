#pragma once
// Text for the terminal: whatever a file, a name, a path or an argument holds, nothing the
// terminal would act on reaches it. Both programs print every path and name through this.

#include <string>
#include <string_view>

namespace qa98 {

// Control characters (C0, DEL, C1) and bytes that are not UTF-8 shown as \xHH, one per byte;
// everything else as it is. Escaping escaped text changes nothing.
std::string escapedForTerminal(std::string_view text);

}  // namespace qa98
