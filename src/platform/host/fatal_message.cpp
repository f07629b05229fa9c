#include "platform/host/fatal_message.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace qa98 {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

class Converter {
 public:
  Converter() : descriptor_(iconv_open("UTF-8", "CP932")) {}
  ~Converter() {
    if (isOpen()) iconv_close(descriptor_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool isOpen() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return descriptor_; }

 private:
  iconv_t descriptor_;
};

}  // namespace

std::string shiftJisToUtf8(std::string_view bytes) {
  std::string text;
  Converter converter;
  if (!converter.isOpen()) {
    for (char byte : bytes) {
      if (static_cast<unsigned char>(byte) < 0x80) {
        text += byte;
      } else {
        text += kReplacementCharacter;
      }
    }
    return text;
  }
  std::vector<char> input(bytes.begin(), bytes.end());
  char* in = input.data();
  std::size_t inLeft = input.size();
  while (inLeft > 0) {
    char buffer[256];
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(converter.get(), &in, &inLeft, &out, &outLeft);
    text.append(buffer, static_cast<std::size_t>(out - buffer));
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // An invalid or cut-off sequence: one byte is given up, and the conversion goes on.
      text += kReplacementCharacter;
      ++in;
      --inLeft;
      iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  return text;
}

std::string fatalMessageLine(std::string_view shiftJisMessage) {
  std::string visible;
  for (char byte : shiftJisMessage) {
    if (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F) visible += byte;
  }
  return shiftJisToUtf8(visible);
}

}  // namespace qa98
