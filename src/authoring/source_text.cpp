/*
 * Converts between a source's UTF-8 text and Shift-JIS bytes, in both directions and under both
 * escape modes. readSourceText turns text into bytes and places each problem at its character
 * column. writeSourceText does the reverse and gives nothing when the mode cannot express a byte.
 * writeSourceRow and writeSourceValue build on writeSourceText: they add a leading "\" where the
 * reader of rows or of key values would otherwise read the text differently.
 */
#include "authoring/source_text.h"

#include <cstdio>

#include "authoring/set_source_syntax.h"
#include "common/utf8.h"

namespace qa98::authoring {

namespace {

constexpr char kEscape = '\\';
constexpr char kCarriageReturn = '\r';

// Space and the printable non-alphanumeric ASCII bytes 0x21 to 0x7E. These are the escapes that
// stand for themselves; letters and digits are left for named escapes such as \r and \x.
bool isAsciiPunctuationOrSpace(char byte) {
  return byte == ' ' ||
         (byte > ' ' && byte < 0x7F && !std::isalnum(static_cast<unsigned char>(byte)));
}

int hexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

// The byte 0x1B gives "\x1B": two upper-case digits, which hexValue reads back. Eight bytes hold
// its four characters and the terminator.
std::string hexEscape(char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned char>(byte));
  return text;
}

// The first character of a piece of UTF-8, for a message.
std::string_view firstCharacter(std::string_view utf8) {
  // An unknown escape is named and skipped as a whole character, even when that character takes
  // several UTF-8 bytes.
  return utf8.substr(0, decodeUtf8(utf8).length);
}

}  // namespace

Cp932Text readSourceText(std::string_view text, int firstColumn, EscapeMode mode) {
  if (mode == EscapeMode::off) return utf8ToCp932(text, firstColumn);
  Cp932Text result;
  // A line of one "\" is an empty line that is never left out.
  if (text.size() == 1 && text[0] == kEscape) return result;
  int column = firstColumn;
  // column counts characters, not bytes, so problems found by utf8ToCp932 and by the escapes land
  // on the character column the author sees.
  const auto addLiteral = [&result, &column](std::string_view literal) {
    result.append(utf8ToCp932(literal, column));
    column += countCharacters(literal);
  };
  while (!text.empty()) {
    // When there is no escape, npos makes the substring the whole rest of the text.
    const std::size_t escape = text.find(kEscape);
    addLiteral(text.substr(0, escape));
    if (escape == std::string_view::npos) break;
    text.remove_prefix(escape + 1);
    if (text.empty()) {
      result.addProblem(CharacterProblemKind::badEscape, column,
                        [] { return "a \\ ends the line: write \\\\ for a backslash"; });
      break;
    }
    const char kind = text[0];
    // For example, reading "a\x1Bb" from column 1 puts the escape at column 2 and "b" at 2 + 4 =
    // 6.
    int length = 2;  // in characters, the "\" included
    if (kind == 'r') {
      result.bytes += kCarriageReturn;
      text.remove_prefix(1);
    } else if (kind == 'x') {
      const int high = text.size() >= 3 ? hexValue(text[1]) : -1;
      const int low = text.size() >= 3 ? hexValue(text[2]) : -1;
      // A bad \x drops only the "x"; any characters after it are then read as literal text.
      if (high < 0 || low < 0) {
        result.addProblem(CharacterProblemKind::badEscape, column,
                          [] { return "\\x needs two hex digits, as in \\x1B"; });
        text.remove_prefix(1);
      } else {
        // "\x41" gives 4 * 16 + 1 = 0x41.
        result.bytes += static_cast<char>(high * 16 + low);
        text.remove_prefix(3);
        length = 4;
      }
    } else if (isAsciiPunctuationOrSpace(kind)) {
      result.bytes += kind;
      text.remove_prefix(1);
    } else {
      const std::string_view unknown = firstCharacter(text);
      result.addProblem(CharacterProblemKind::badEscape, column, [unknown] {
        return "unknown escape \\" + std::string(unknown) + ": write \\\\ for a backslash";
      });
      text.remove_prefix(unknown.size());
    }
    column += length;
  }
  return result;
}

std::optional<std::string> writeSourceText(std::string_view bytes, EscapeMode mode) {
  std::string text;
  while (!bytes.empty()) {
    // The bytes are split at Shift-JIS character boundaries, so a double-byte code is converted as
    // a whole.
    const std::string_view character = bytes.substr(0, shiftJisCharacterLength(bytes));
    bytes.remove_prefix(character.size());
    // In escape mode, "\" and CR are escaped before any conversion is tried, so they never reach
    // roundTripUtf8.
    if (mode == EscapeMode::on && character[0] == kEscape) {
      text += "\\\\";
    } else if (mode == EscapeMode::on && character[0] == kCarriageReturn) {
      text += "\\r";
    } else if (const auto utf8 = roundTripUtf8(character)) {
      text += *utf8;
    } else if (mode == EscapeMode::on) {
      // Each byte of a character that does not convert back is written alone, so 0x87 0x90 becomes
      // "\x87\x90".
      for (const char byte : character) text += hexEscape(byte);
    } else {
      return std::nullopt;
    }
  }
  return text;
}

std::optional<std::string> writeSourceRow(std::string_view bytes, EscapeMode mode, bool keepEmpty) {
  auto text = writeSourceText(bytes, mode);
  if (!text) return std::nullopt;
  // An empty row becomes "\" only with keepEmpty; otherwise the empty text is returned.
  if (text->empty()) return keepEmpty ? std::optional<std::string>("\\") : text;
  const std::string_view word = trimmed(*text);
  // Text reads as markup when it begins with "#", is all blanks, looks like a header once trimmed,
  // or, without escapes, begins with "\".
  const bool readsAsMarkup = (*text)[0] == '#' || word.empty() || looksLikeHeader(word) ||
                             (mode == EscapeMode::off && (*text)[0] == kEscape);
  if (!readsAsMarkup) return text;
  // Without escapes the "\" is dropped and the rest read as written; with them the first
  // character is escaped, which reads the same.
  return "\\" + *text;
}

std::optional<std::string> writeSourceValue(std::string_view bytes, EscapeMode mode) {
  auto text = writeSourceText(bytes, mode);
  // Only a value that begins with a blank or a tab needs more than plain text.
  if (!text || text->empty() || ((*text)[0] != ' ' && (*text)[0] != '\t')) return text;
  // Without escapes, a leading blank cannot be kept, so nothing is returned and writeSetSource
  // goes on to the escape mode.
  if (mode == EscapeMode::off) return std::nullopt;
  return "\\" + *text;
}

}  // namespace qa98::authoring
