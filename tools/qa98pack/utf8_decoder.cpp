#include "qa98pack/utf8_decoder.h"

#include <stdexcept>

namespace qa98::pack {

namespace {

// iconv_open's own failure value.
const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)

bool isContinuationByte(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

Utf8Decoder::Utf8Decoder() : descriptor_(iconv_open("UTF-32LE", "UTF-8")) {
  if (descriptor_ == kClosed) throw std::runtime_error("iconv cannot read UTF-8");
}

Utf8Decoder::~Utf8Decoder() {
  iconv_close(descriptor_);
}

Utf8Character Utf8Decoder::next(std::string_view text) {
  iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(text.data());  // iconv never writes through it
  std::size_t inLeft = text.size();
  unsigned char out[4];
  char* outPointer = reinterpret_cast<char*>(out);
  std::size_t outLeft = sizeof out;
  // Room for one code point: iconv converts one character and stops, or fails on the first.
  iconv(descriptor_, &in, &inLeft, &outPointer, &outLeft);
  if (outLeft == 0) {
    const char32_t codePoint = static_cast<char32_t>(out[0]) | static_cast<char32_t>(out[1]) << 8 |
                               static_cast<char32_t>(out[2]) << 16 |
                               static_cast<char32_t>(out[3]) << 24;
    return {true, codePoint, text.size() - inLeft};
  }
  std::size_t length = 1;
  while (length < text.size() && length < 4 && isContinuationByte(text[length])) ++length;
  return {false, 0, length};
}

}  // namespace qa98::pack
