/*
 * Turns a fatal Shift-JIS message into one UTF-8 line. Control bytes are stripped first. The
 * remaining bytes then go through the CP932 converter, or through an ASCII-only fallback when the
 * converter cannot be opened.
 */
#include "platform/host/fatal_message.h"

#include "platform/pc98/cp932.h"

namespace qa98 {

namespace {

// U+FFFD encoded as UTF-8.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

}  // namespace

std::string shiftJisToUtf8(std::string_view bytes) {
  pc98::Cp932Converter converter(pc98::Cp932Conversion::toUtf8);
  if (converter.isOpen()) return converter.convertReplacingInvalid(bytes, kReplacementCharacter);
  // Without iconv the ASCII part still reads.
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

std::string fatalMessageLine(std::string_view shiftJisMessage) {
  std::string visible;
  for (char byte : shiftJisMessage) {
    // Bytes from 0x80 up pass through to the converter.
    if (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F) visible += byte;
  }
  return shiftJisToUtf8(visible);
}

}  // namespace qa98
