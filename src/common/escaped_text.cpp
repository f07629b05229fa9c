/*
 * Walks the text one UTF-8 character at a time with decodeUtf8. Well-formed characters that are
 * not controls are copied as they are; every byte of a control or of a malformed run is written as
 * \xHH.
 */
#include "common/escaped_text.h"

#include <cstdio>

#include "common/utf8.h"

namespace qa98 {

std::string escapedForTerminal(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const Utf8Character character = decodeUtf8(text);
    const std::string_view bytes = text.substr(0, character.length);
    if (character.wellFormed && !isControlCodePoint(character.codePoint)) {
      shown += bytes;
    } else {
      for (const char byte : bytes) {
        char escape[8];
        // Four characters and the NUL fit the eight-byte buffer; hex digits are upper case, so ESC
        // becomes \x1B.
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(byte));
        shown += escape;
      }
    }
    text.remove_prefix(character.length);
  }
  return shown;
}

}  // namespace qa98
