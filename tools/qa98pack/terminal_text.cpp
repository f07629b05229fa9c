#include "qa98pack/terminal_text.h"

#include <cstdio>

#include "qa98pack/utf8_decoder.h"

namespace qa98::pack {

std::string escapedForTerminal(std::string_view text) {
  static Utf8Decoder decoder;
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const Utf8Character character = decoder.next(text);
    const std::string_view bytes = text.substr(0, character.length);
    if (character.wellFormed && !isControlCodePoint(character.codePoint)) {
      shown += bytes;
    } else {
      for (const char byte : bytes) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(byte));
        shown += escape;
      }
    }
    text.remove_prefix(character.length);
  }
  return shown;
}

void printErrorLine(std::string_view text) {
  const std::string shown = escapedForTerminal(text) + "\n";
  std::fwrite(shown.data(), 1, shown.size(), stderr);
}

}  // namespace qa98::pack
