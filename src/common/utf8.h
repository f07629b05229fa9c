#pragma once
// UTF-8 read one character at a time, as the standard defines it: overlong forms, surrogates
// and code points past U+10FFFF are malformed. A character is read from its own bytes alone
// (four at most), so going through a text costs the same for every byte, however long it is.

#include <cstddef>
#include <string>
#include <string_view>

namespace qa98 {

struct Utf8Character {
  bool wellFormed = false;
  char32_t codePoint = 0;  // when well formed
  // The bytes it takes: one character, or a malformed run (a byte and the continuation bytes
  // after it, four bytes at most), never 0 for a text that is not empty.
  std::size_t length = 0;
};

// The character at the start of `text`, which must not be empty.
Utf8Character decodeUtf8(std::string_view text);

// Appends the UTF-8 bytes of a code point up to U+10FFFF.
void appendUtf8(char32_t codePoint, std::string& output);

// True for C0 and C1 controls and DEL: code points a terminal acts on rather than shows.
constexpr bool isControlCodePoint(char32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

}  // namespace qa98
