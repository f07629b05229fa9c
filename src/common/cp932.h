#pragma once
// Conversions between the machine's character set, Shift-JIS as code page 932, and Unicode,
// through glibc's iconv.

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace qa98 {

enum class Cp932Conversion { toUtf8, fromUtf8, toUtf32LittleEndian };

// One open iconv descriptor for one direction, closed with the object.
class Cp932Converter {
 public:
  explicit Cp932Converter(Cp932Conversion conversion);
  ~Cp932Converter();
  Cp932Converter(const Cp932Converter&) = delete;
  Cp932Converter& operator=(const Cp932Converter&) = delete;

  // False when iconv has no code page 932; every conversion then fails.
  bool isOpen() const;

  // The whole input converted, or nothing when any of it is invalid, cut off or has no code in
  // the target. Each call starts from the initial state.
  std::optional<std::string> convert(std::string_view input);

  // Converts what it can: each byte that starts an invalid or cut-off sequence becomes
  // `replacement`, and the conversion goes on after it. Without iconv every byte is replaced.
  std::string convertReplacingInvalid(std::string_view input, std::string_view replacement);

 private:
  iconv_t descriptor_;
};

// Shift-JIS (CP932) to UTF-8; a byte that does not convert becomes U+FFFD. Without iconv the
// ASCII part still reads.
std::string shiftJisToUtf8(std::string_view bytes);

}  // namespace qa98
