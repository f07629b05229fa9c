#pragma once
// What the console does with the bytes of a line that the reader writes to it: escape
// sequences and control bytes move the cursor, erase, recolour, switch modes or sound the
// buzzer instead of showing text. For check's warnings, in the words of the machine's console.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qa98::authoring {

struct ConsoleEffects {
  // The first sequences or control bytes that the console acts on, in order, as "\x1B[2J
  // erases the screen"; nothing for plain text and Shift-JIS characters.
  std::vector<std::string> shown;
  std::size_t count = 0;  // all of them
};

// The effects of `bytes`, at most `shownAtMost` of them described.
ConsoleEffects consoleEffects(std::string_view bytes, std::size_t shownAtMost);

}  // namespace qa98::authoring
