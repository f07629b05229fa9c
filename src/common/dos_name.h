#pragma once
// The DOS 8.3 name rule that the machine's file search applies: which names of a directory DOS
// could hold, and how its wildcard patterns match them. qa98pack checks names by the same rule,
// so that a file it accepts is a file the reader lists.

#include <string_view>

namespace qa98 {

// True for a name DOS could hold: ASCII, 1..8 characters, optionally a dot and 1..3 more, none
// of the characters DOS reserves. A name starting with a dot counts as hidden, and one ending in
// a dot could not be asked for (DOS drops the dot), so neither is a DOS name.
bool isDosName(std::string_view name);

// Case-insensitive DOS wildcard match ("*" fills its part with "?", "?" matches any character
// or none at the end of a part). The name must be a DOS name.
bool matchesDosPattern(std::string_view pattern, std::string_view name);

}  // namespace qa98
