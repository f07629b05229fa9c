#include "platform/pc98/text_snapshot.h"

#include <iconv.h>

#include <optional>

#include "platform/pc98/shift_jis.h"

namespace qa98::pc98 {

namespace {

constexpr std::string_view kReplacement = "\xef\xbf\xbd";  // U+FFFD

class Cp932ToUtf8 {
 public:
  Cp932ToUtf8() : converter_(iconv_open("UTF-8", "CP932")) {}
  ~Cp932ToUtf8() {
    if (converter_ != reinterpret_cast<iconv_t>(-1)) iconv_close(converter_);
  }
  Cp932ToUtf8(const Cp932ToUtf8&) = delete;
  Cp932ToUtf8& operator=(const Cp932ToUtf8&) = delete;

  std::optional<std::string> convert(std::string bytes) {
    if (converter_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    char output[16];
    char* in = bytes.data();
    std::size_t inLeft = bytes.size();
    char* out = output;
    std::size_t outLeft = sizeof output;
    if (iconv(converter_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0 || outLeft == sizeof output) {
      return std::nullopt;
    }
    return std::string(output, sizeof output - outLeft);
  }

 private:
  iconv_t converter_;
};

std::string singleByteText(std::uint16_t code, Cp932ToUtf8& converter) {
  if (code == 0x5c) return "\xc2\xa5";      // ¥
  if (code == 0x7e) return "\xe2\x80\xbe";  // ‾
  if (code >= 0x20 && code <= 0x7d) return std::string(1, static_cast<char>(code));
  if (code >= 0xa1 && code <= 0xdf) {
    return converter.convert(std::string(1, static_cast<char>(code)))
        .value_or(std::string(kReplacement));
  }
  return std::string(kReplacement);
}

std::string doubleByteText(std::uint16_t leftCode, Cp932ToUtf8& converter) {
  const JisPosition position = jisFromCellCode(leftCode);
  // Rows past 94 (lead bytes 0xF0 and up) have no glyphs on the machine: a box is drawn.
  if (position.row < 1 || position.row > 94 || position.column < 1 || position.column > 94) {
    return std::string(kReplacement);
  }
  const ShiftJisPair pair = shiftJisFromJis(position);
  return converter.convert(std::string{static_cast<char>(pair.lead), static_cast<char>(pair.trail)})
      .value_or(std::string(kReplacement));
}

}  // namespace

std::string textSnapshotRows(const TextScreen& screen) {
  Cp932ToUtf8 converter;
  std::string text;
  for (int row = 0; row < kTextRows; ++row) {
    std::string line;
    for (int column = 0; column < kTextColumns; ++column) {
      const std::uint16_t code = screen.cell(row, column).code;
      if (!isDoubleByteCell(code)) {
        line += singleByteText(code, converter);
        continue;
      }
      const bool pairedRight = column + 1 < kTextColumns && !isRightHalfCell(code) &&
                               screen.cell(row, column + 1).code == (code | kRightHalfBit);
      if (pairedRight) {
        line += doubleByteText(code, converter);
        ++column;
      } else {
        line += kReplacement;
      }
    }
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace qa98::pc98
