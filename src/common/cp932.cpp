#include "common/cp932.h"

#include <cerrno>

namespace qa98 {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD
// iconv_open's own failure value.
const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

iconv_t openDescriptor(Cp932Conversion conversion) {
  switch (conversion) {
    case Cp932Conversion::toUtf8:
      return iconv_open("UTF-8", "CP932");
    case Cp932Conversion::fromUtf8:
      return iconv_open("CP932", "UTF-8");
    case Cp932Conversion::toUtf32LittleEndian:
      return iconv_open("UTF-32LE", "CP932");
  }
  return kClosed;
}

}  // namespace

Cp932Converter::Cp932Converter(Cp932Conversion conversion)
    : descriptor_(openDescriptor(conversion)) {}

Cp932Converter::~Cp932Converter() {
  if (isOpen()) iconv_close(descriptor_);
}

bool Cp932Converter::isOpen() const {
  return descriptor_ != kClosed;
}

std::optional<std::string> Cp932Converter::convert(std::string_view input) {
  if (!isOpen()) return std::nullopt;
  iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
  // No input byte grows past four output bytes in any of the conversions.
  std::string output(input.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(input.data());  // iconv never writes through it
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  if (iconv(descriptor_, &in, &inLeft, &out, &outLeft) == kFailed ||
      iconv(descriptor_, nullptr, nullptr, &out, &outLeft) == kFailed) {
    return std::nullopt;
  }
  output.resize(output.size() - outLeft);
  return output;
}

std::string Cp932Converter::convertReplacingInvalid(std::string_view input,
                                                    std::string_view replacement) {
  std::string text;
  if (!isOpen()) {
    for (std::size_t index = 0; index < input.size(); ++index) text += replacement;
    return text;
  }
  iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(input.data());  // iconv never writes through it
  std::size_t inLeft = input.size();
  while (inLeft > 0) {
    char buffer[256];
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const bool failed = iconv(descriptor_, &in, &inLeft, &out, &outLeft) == kFailed;
    const int error = errno;
    text.append(buffer, static_cast<std::size_t>(out - buffer));
    if (failed && error != E2BIG) {
      text += replacement;
      ++in;
      --inLeft;
      iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return text;
}

std::string shiftJisToUtf8(std::string_view bytes) {
  Cp932Converter converter(Cp932Conversion::toUtf8);
  if (converter.isOpen()) return converter.convertReplacingInvalid(bytes, kReplacementCharacter);
  std::string text;
  for (char byte : bytes) {
    if (static_cast<unsigned char>(byte) < 0x80) {
      text += byte;
    } else {
      text += kReplacementCharacter;
    }
  }
  return text;
}

}  // namespace qa98
