#pragma once
// UTF-8 read one character at a time by the C library's iconv, so that overlong forms,
// surrogates and code points past U+10FFFF are malformed, as the standard says.

#include <iconv.h>

#include <cstddef>
#include <string_view>

namespace qa98::pack {

struct Utf8Character {
  bool wellFormed = false;
  char32_t codePoint = 0;  // when well formed
  // The bytes it takes: one character, or a malformed run (a byte and the continuation bytes
  // after it), never 0 for a text that is not empty.
  std::size_t length = 0;
};

class Utf8Decoder {
 public:
  Utf8Decoder();
  ~Utf8Decoder();
  Utf8Decoder(const Utf8Decoder&) = delete;
  Utf8Decoder& operator=(const Utf8Decoder&) = delete;

  // The character at the start of `text`, which must not be empty.
  Utf8Character next(std::string_view text);

 private:
  iconv_t descriptor_;
};

// True for C0 and C1 controls and DEL: code points a terminal acts on rather than shows.
constexpr bool isControlCodePoint(char32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

}  // namespace qa98::pack
