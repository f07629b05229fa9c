/*
 * Replays the terminal host's frame bytes onto an 80 × 25 grid of cells. Cursor moves (H),
 * renditions (m) and full clears (J) change the state. Any other byte starts a character, written
 * at the cursor with the current look, and a wide character also fills the next cell with empty
 * text. Unexpected sequences or control bytes fail the test through gtest assertions, which return
 * from apply at once and leave the rest of the bytes unapplied.
 */
#include "support/shown_screen.h"

namespace qa98::test {

namespace {

// Splits semicolon-separated parameters into ints, an empty field counting as 0: "1;;5" gives {1,
// 0, 5} and "" gives {0}. Because the loop runs while from <= size, a trailing semicolon yields
// one more 0. std::stoi throws on a non-numeric field.
std::vector<int> numbers(std::string_view parameters) {
  std::vector<int> values;
  std::size_t from = 0;
  while (from <= parameters.size()) {
    const std::size_t semicolon = std::min(parameters.find(';', from), parameters.size());
    const std::string_view value = parameters.substr(from, semicolon - from);
    values.push_back(value.empty() ? 0 : std::stoi(std::string(value)));
    from = semicolon + 1;
  }
  return values;
}

// Characters of U+1100 and up that the frame writes (CJK, full-width forms) take two columns;
// the half block, U+FFFD and half-width katakana one.
bool isWide(std::string_view text) {
  // Only 3-byte sequences can be wide. A lead below 0xE3 is narrow unless it is 0xE2 with a second
  // byte of 0xBA or more. For example, U+3042 (E3 81 82) is wide, and the half block U+2580 (E2 96
  // 80) is narrow. A lead of 0xEF with a second byte of 0xBD or more is also narrow.
  if (text.size() != 3) return false;
  const auto lead = static_cast<unsigned char>(text[0]);
  const auto second = static_cast<unsigned char>(text[1]);
  if (lead < 0xe3 && !(lead == 0xe2 && second >= 0xba)) return false;
  if (lead == 0xef && (second >= 0xbd)) return false;  // half-width forms, U+FFFD
  return true;
}

}  // namespace

void ShownScreen::apply(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes[at] == '\x1b') {
      // A sequence ends at the first H, m, h, l or J; its parameters begin after ESC and the byte
      // that follows it. h and l are consumed but change nothing.
      const std::size_t end = bytes.find_first_of("HmhlJ", at + 2);
      ASSERT_NE(end, std::string_view::npos);
      const std::string_view parameters = bytes.substr(at + 2, end - at - 2);
      if (bytes[end] == 'H') {
        const std::vector<int> place = numbers(parameters);
        ASSERT_EQ(place.size(), 2u);
        row_ = place[0] - 1;
        column_ = place[1] - 1;
      } else if (bytes[end] == 'm') {
        applyRendition(parameters);
      } else if (bytes[end] == 'J') {
        ASSERT_EQ(parameters, "2");
        // Every cell goes back to ShownCell's default blank; the cursor position is left where it
        // was.
        cells_ = {};
      }
      at = end + 1;
      continue;
    }
    if (bytes[at] == '\a') {
      ++at;
      continue;
    }
    // The length comes from the lead byte alone; continuation bytes are copied without being
    // checked.
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead >= 0xf0) {
      length = 4;
    } else if (lead >= 0xe0) {
      length = 3;
    } else if (lead >= 0xc0) {
      length = 2;
    }
    ASSERT_GE(lead, 0x20) << "a control byte in the picture";
    const std::string text(bytes.substr(at, length));
    ASSERT_TRUE(row_ >= 0 && row_ < kRows && column_ >= 0 && column_ < kColumns)
        << row_ << " " << column_;
    ShownCell& cell = cells_[row_][column_];
    cell = look_;
    cell.text = text;
    ++column_;
    // The second cell's empty text keeps text(row) from repeating the character. A wide character
    // in the last column gets no second cell.
    if (isWide(text) && column_ < kColumns) {
      cells_[row_][column_] = look_;
      cells_[row_][column_].text = "";
      ++column_;
    }
    at += length;
  }
}

std::string ShownScreen::text(int row) const {
  std::string line;
  for (const ShownCell& cell : cells_[row]) line += cell.text;
  return line;
}

void ShownScreen::applyRendition(std::string_view parameters) {
  const std::vector<int> values = numbers(parameters);
  for (std::size_t index = 0; index < values.size(); ++index) {
    const int value = values[index];
    if (value == 0) {
      look_ = {};
    } else if (value == 4) {
      look_.underline = true;
    } else if ((value == 38 || value == 48) && index + 4 < values.size() &&
               values[index + 1] == 2) {
      const host::TerminalColour colour{static_cast<std::uint8_t>(values[index + 2]),
                                        static_cast<std::uint8_t>(values[index + 3]),
                                        static_cast<std::uint8_t>(values[index + 4])};
      (value == 38 ? look_.foreground : look_.background) = colour;
      index += 4;
    } else if ((value == 38 || value == 48) && index + 2 < values.size() &&
               values[index + 1] == 5) {
      (value == 38 ? look_.foreground : look_.background) = host::paletteColour(values[index + 2]);
      index += 2;
    } else {
      ADD_FAILURE() << "unexpected rendition " << value;
    }
  }
}

}  // namespace qa98::test
