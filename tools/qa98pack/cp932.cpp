/*
 * Converts between UTF-8 and code page 932 using two converters, one per direction, each built on
 * first use. utf8ToCp932 first tries the whole line at once. It walks the line character by
 * character only when the line has control bytes or the whole conversion fails. That walk decodes
 * each UTF-8 sequence itself to report problems by 1-based column, while keeping every character
 * that converts.
 */
#include "qa98pack/cp932.h"

#include <algorithm>
#include <cstdio>

#include "common/cp932.h"

namespace qa98::pack {

namespace {

// A function-local static is built on the first call and shared by every later call.
const Cp932Converter& toCp932() {
  static const Cp932Converter converter(Cp932Conversion::fromUtf8);
  return converter;
}

const Cp932Converter& toUtf8() {
  static const Cp932Converter converter(Cp932Conversion::toUtf8);
  return converter;
}

// The length comes from the lead byte. Continuation bytes (0x80–0xBF), 0xC0, 0xC1 and bytes above
// 0xF4 give 0, which the caller reports as not UTF-8.
int sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

std::string describe(std::string_view character, unsigned long codePoint) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04lX", codePoint);
  return "'" + std::string(character) + "' (" + code + ")";
}

unsigned long codePointOf(std::string_view character) {
  const auto byte = [&character](std::size_t index) {
    return static_cast<unsigned long>(static_cast<unsigned char>(character[index]));
  };
  switch (character.size()) {
    case 1:
      return byte(0);
    case 2:
      // For example, "é" is C3 A9, which gives (0x03 << 6) | 0x29 = 0xE9.
      return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
      return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
      return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 |
             (byte(3) & 0x3F);
  }
}

}  // namespace

Cp932Text utf8ToCp932(std::string_view utf8) {
  // Most lines convert whole; only a line with a problem is taken character by character, to
  // place each problem in its column.
  const bool printable = std::none_of(utf8.begin(), utf8.end(), [](char byte) {
    return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F;
  });
  if (printable) {
    if (auto whole = toCp932().convert(utf8)) return {std::move(*whole), {}};
  }
  Cp932Text text;
  int column = 0;
  std::size_t position = 0;
  while (position < utf8.size()) {
    // Columns count characters, and each malformed byte counts as one column of its own.
    ++column;
    const int length = sequenceLength(static_cast<unsigned char>(utf8[position]));
    bool wellFormed = length > 0 && position + static_cast<std::size_t>(length) <= utf8.size();
    for (int index = 1; wellFormed && index < length; ++index) {
      wellFormed = (static_cast<unsigned char>(utf8[position + index]) & 0xC0) == 0x80;
    }
    if (!wellFormed) {
      text.problems.push_back({column, "bytes that are not UTF-8"});
      // Skipping a single byte means each bad byte yields its own problem, and decoding resumes at
      // the next byte.
      ++position;
      continue;
    }
    const std::string_view character = utf8.substr(position, static_cast<std::size_t>(length));
    position += static_cast<std::size_t>(length);
    const unsigned long codePoint = codePointOf(character);
    if (codePoint < 0x20 || codePoint == 0x7F) {
      // A "?" is shown in place of the control character itself.
      text.problems.push_back({column, describe("?", codePoint) + " is a control character"});
      continue;
    }
    const auto converted = toCp932().convert(character);
    if (!converted) {
      text.problems.push_back(
          {column, describe(character, codePoint) + " has no Shift-JIS (CP932) code"});
      continue;
    }
    text.bytes += *converted;
  }
  return text;
}

std::optional<std::string> cp932ToUtf8(std::string_view bytes) {
  return toUtf8().convert(bytes);
}

}  // namespace qa98::pack
