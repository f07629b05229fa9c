#pragma once
// Conversions between the machine's character set, Shift-JIS as code page 932, and Unicode.
// They read the built-in table of common/cp932_table.h, so that they are the same wherever
// qa98 runs, whatever the C library beneath.

#include <optional>
#include <string>
#include <string_view>

namespace qa98 {

enum class Cp932Conversion { toUtf8, fromUtf8, toUtf32LittleEndian };

// Converts in one direction.
class Cp932Converter {
 public:
  explicit Cp932Converter(Cp932Conversion conversion) : conversion_(conversion) {}

  // The whole input converted, or nothing when any of it is invalid, cut off or has no code in
  // the target.
  std::optional<std::string> convert(std::string_view input) const;

  // Converts what it can: each byte that starts an invalid or cut-off sequence becomes
  // `replacement`, and the conversion goes on after it.
  std::string convertReplacingInvalid(std::string_view input, std::string_view replacement) const;

 private:
  // Converts the character at the front of `input` onto `output`; the bytes it took, or 0
  // when the input begins with no convertible character.
  std::size_t convertOne(std::string_view input, std::string& output) const;

  Cp932Conversion conversion_;
};

// Shift-JIS (CP932) to UTF-8; a byte that does not convert becomes U+FFFD.
std::string shiftJisToUtf8(std::string_view bytes);

}  // namespace qa98
