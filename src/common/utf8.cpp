/*
 * Decodes one UTF-8 character from its own bytes and encodes a code point back into bytes. A
 * malformed start is reported as a run of at most four bytes, so a caller always moves forward.
 */
#include "common/utf8.h"

#include <cstdint>

namespace qa98 {

namespace {

constexpr std::size_t kMaxLength = 4;

bool isContinuationByte(std::uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// The bad byte plus any continuation bytes after it, four at most: "\xC0\x80A" gives a run of 2,
// and 'A' is read next.
Utf8Character malformedRun(std::string_view text) {
  std::size_t length = 1;
  while (length < text.size() && length < kMaxLength &&
         isContinuationByte(static_cast<std::uint8_t>(text[length]))) {
    ++length;
  }
  return {false, 0, length};
}

}  // namespace

Utf8Character decodeUtf8(std::string_view text) {
  // The text must not be empty.
  const auto first = static_cast<std::uint8_t>(text[0]);
  if (first < 0x80) return {true, first, 1};
  std::size_t length = 0;
  char32_t codePoint = 0;
  char32_t smallest = 0;
  // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms.
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
    codePoint = first & 0x1F;
    smallest = 0x80;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    codePoint = first & 0x0F;
    smallest = 0x800;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    codePoint = first & 0x07;
    smallest = 0x10000;
  } else {
    return malformedRun(text);
  }
  // A cut-off sequence at the end, such as "\xE3\x81", becomes a malformed run covering both
  // bytes.
  if (text.size() < length) return malformedRun(text);
  for (std::size_t index = 1; index < length; ++index) {
    const auto next = static_cast<std::uint8_t>(text[index]);
    if (!isContinuationByte(next)) return malformedRun(text);
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // E0 80 80 decodes to 0, below 0x800, so it is overlong; ED A0 80 gives the surrogate 0xD800; F4
  // 90 80 80 gives 0x110000.
  if (codePoint < smallest || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return malformedRun(text);
  }
  return {true, codePoint, length};
}

// The byte count follows the range: U+00E9 becomes C3 A9, and U+1F600 becomes F0 9F 98 80.
void appendUtf8(char32_t codePoint, std::string& output) {
  const auto put = [&output](char32_t value) { output += static_cast<char>(value); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace qa98
