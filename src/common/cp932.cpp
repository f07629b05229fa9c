#include "common/cp932.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "common/cp932_table.h"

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
  if (first == 0) return Character{0, 1};
  if (const std::uint16_t single = cp932_table::kSingleBytes[first]; single != 0) {
    return Character{single, 1};
  }
  if (input.size() < 2) return std::nullopt;
  const int index = cp932_table::doubleByteIndex(first, byteAt(input, 1));
  if (index < 0) return std::nullopt;
  const std::uint16_t pair = cp932_table::kDoubleBytes[index];
  if (pair == 0) return std::nullopt;
  return Character{pair, 2};
}

// The well-formed UTF-8 character at the front of `input`: no overlong forms, no surrogates,
// nothing past U+10FFFF.
std::optional<Character> readUtf8(std::string_view input) {
  const std::uint8_t first = byteAt(input, 0);
  if (first < 0x80) return Character{first, 1};
  std::size_t length = 0;
  char32_t codePoint = 0;
  char32_t smallest = 0;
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
    return std::nullopt;
  }
  if (input.size() < length) return std::nullopt;
  for (std::size_t index = 1; index < length; ++index) {
    const std::uint8_t next = byteAt(input, index);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  if (codePoint < smallest || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return std::nullopt;
  }
  return Character{codePoint, length};
}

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

void appendUtf32LittleEndian(char32_t codePoint, std::string& output) {
  for (int shift = 0; shift < 32; shift += 8) {
    output += static_cast<char>((codePoint >> shift) & 0xFF);
  }
}

// The bytes code page 932 has for a character, or nothing.
std::optional<std::uint16_t> encodeCp932(char32_t codePoint) {
  if (codePoint == 0) return 0;
  const std::span<const cp932_table::Encoding> encodings(cp932_table::kEncodings,
                                                         cp932_table::kEncodingCount);
  const auto found = std::lower_bound(
      encodings.begin(), encodings.end(), codePoint,
      [](const cp932_table::Encoding& entry, char32_t wanted) { return entry.codePoint < wanted; });
  if (found == encodings.end() || found->codePoint != codePoint) return std::nullopt;
  return found->bytes;
}

}  // namespace

std::size_t Cp932Converter::convertOne(std::string_view input, std::string& output) const {
  if (conversion_ == Cp932Conversion::fromUtf8) {
    const std::optional<Character> character = readUtf8(input);
    if (!character) return 0;
    const std::optional<std::uint16_t> bytes = encodeCp932(character->codePoint);
    if (!bytes) return 0;
    if (*bytes > 0xFF) output += static_cast<char>(*bytes >> 8);
    output += static_cast<char>(*bytes & 0xFF);
    return character->length;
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
    if (taken == 0) {
      output += replacement;
      taken = 1;
    }
    input.remove_prefix(taken);
  }
  return output;
}

std::string shiftJisToUtf8(std::string_view bytes) {
  return Cp932Converter(Cp932Conversion::toUtf8)
      .convertReplacingInvalid(bytes, kReplacementCharacter);
}

}  // namespace qa98
