/*
 * Escapes each line with escapedForTerminal, then writes it with its line feed in one fwrite, to
 * standard error or to standard output.
 */
#include "qa98pack/terminal_text.h"

#include <cstdio>

#include "common/escaped_text.h"

namespace qa98::pack {

void printErrorLine(std::string_view text) {
  const std::string shown = escapedForTerminal(text) + "\n";
  std::fwrite(shown.data(), 1, shown.size(), stderr);
}

void printOutputLine(std::string_view text) {
  const std::string shown = escapedForTerminal(text) + "\n";
  std::fwrite(shown.data(), 1, shown.size(), stdout);
}

}  // namespace qa98::pack
