/*
 * Converts between code page 932 and Unicode one character at a time. convertOne reads the front
 * of the input, appends the converted bytes and returns how many input bytes it used, or 0 when it
 * cannot convert them. convert gives up at the first 0 and returns nothing, while
 * convertReplacingInvalid writes the replacement and moves on by one byte. Decoding looks in
 * kSingleBytes first, then in kDoubleBytes through doubleByteIndex; encoding binary-searches
 * kEncodings.
 */
#include "common/cp932.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "common/cp932_table.h"
#include "common/utf8.h"

namespace qa98 {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

struct Character {
  char32_t codePoint;
  std::size_t length;  // bytes it took in the input
};

std::uint8_t byteAt(std::string_view text, std::size_t index) {
  return static_cast<std::uint8_t>(text[index]);
}

// The code page 932 character at the front of `input`.
std::optional<Character> readCp932(std::string_view input) {
  const std::uint8_t first = byteAt(input, 0);
  // NUL is tested first because the single-byte table holds 0 for every byte that is no character,
  // and NUL's own entry is 0 as well.
  if (first == 0) return Character{0, 1};
  if (const std::uint16_t single = cp932_table::kSingleBytes[first]; single != 0) {
    return Character{single, 1};
  }
  // A byte with no single-byte character has to start a pair, so a lone last byte cannot convert.
  if (input.size() < 2) return std::nullopt;
  // doubleByteIndex refuses non-lead bytes and second bytes outside 0x40..0xFC; for example, lead
  // 0x82 and second byte 0xA0 give 1 × 189 + 0x60 = 285.
  const int index = cp932_table::doubleByteIndex(first, byteAt(input, 1));
  if (index < 0) return std::nullopt;
  const std::uint16_t pair = cp932_table::kDoubleBytes[index];
  if (pair == 0) return std::nullopt;
  return Character{pair, 2};
}

void appendUtf32LittleEndian(char32_t codePoint, std::string& output) {
  // Low byte first, so U+3042 is written as 42 30 00 00.
  for (int shift = 0; shift < 32; shift += 8) {
    output += static_cast<char>((codePoint >> shift) & 0xFF);
  }
}

// The bytes code page 932 has for a character, or nothing.
std::optional<std::uint16_t> encodeCp932(char32_t codePoint) {
  if (codePoint == 0) return 0;
  const std::span<const cp932_table::Encoding> encodings(cp932_table::kEncodings,
                                                         cp932_table::kEncodingCount);
  // lower_bound needs kEncodings in ascending code point order. Entries hold 16 bits, so a code
  // point above U+FFFF compares greater than all of them and is never found.
  const auto found = std::lower_bound(
      encodings.begin(), encodings.end(), codePoint,
      [](const cp932_table::Encoding& entry, char32_t wanted) { return entry.codePoint < wanted; });
  if (found == encodings.end() || found->codePoint != codePoint) return std::nullopt;
  return found->bytes;
}

}  // namespace

std::size_t Cp932Converter::convertOne(std::string_view input, std::string& output) const {
  if (conversion_ == Cp932Conversion::fromUtf8) {
    const Utf8Character character = decodeUtf8(input);
    if (!character.wellFormed) return 0;
    const std::optional<std::uint16_t> bytes = encodeCp932(character.codePoint);
    if (!bytes) return 0;
    // A value above 0xFF is a pair stored as lead × 256 + second byte, so the lead byte goes out
    // first; code point 0 writes a single NUL byte.
    if (*bytes > 0xFF) output += static_cast<char>(*bytes >> 8);
    output += static_cast<char>(*bytes & 0xFF);
    return character.length;
  }
  const std::optional<Character> character = readCp932(input);
  if (!character) return 0;
  if (conversion_ == Cp932Conversion::toUtf8) {
    appendUtf8(character->codePoint, output);
  } else {
    appendUtf32LittleEndian(character->codePoint, output);
  }
  return character->length;
}

std::optional<std::string> Cp932Converter::convert(std::string_view input) const {
  std::string output;
  output.reserve(input.size() * 2);
  while (!input.empty()) {
    const std::size_t taken = convertOne(input, output);
    if (taken == 0) return std::nullopt;
    input.remove_prefix(taken);
  }
  return output;
}

std::string Cp932Converter::convertReplacingInvalid(std::string_view input,
                                                    std::string_view replacement) const {
  std::string output;
  output.reserve(input.size() * 2);
  while (!input.empty()) {
    std::size_t taken = convertOne(input, output);
    // Only one byte is replaced, and the next attempt starts at the byte after it, even when that
    // byte was the second half of the refused pair.
    if (taken == 0) {
      output += replacement;
      taken = 1;
    }
    input.remove_prefix(taken);
  }
  return output;
}

// Never fails: each byte that cannot start a character becomes U+FFFD, and conversion goes on
// after it.
std::string shiftJisToUtf8(std::string_view bytes) {
  return Cp932Converter(Cp932Conversion::toUtf8)
      .convertReplacingInvalid(bytes, kReplacementCharacter);
}

}  // namespace qa98
