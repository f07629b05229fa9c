/*
 * Checks DOS 8.3 names and matches wildcard patterns against them. Both pattern and name are
 * turned into the eleven-character directory-entry form and compared position by position.
 * isDosName splits a name at its first dot and checks each side with isNamePart. matchesDosPattern
 * relies on toFcbName for upper case, blank padding and the expansion of '*'.
 */
#include "common/dos_name.h"

#include <array>

namespace qa98 {

namespace {

// The dot is in this set, so a second dot in the extension makes the name fail.
constexpr std::string_view kReservedCharacters = "\"*+,./:;<=>?[\\]| ";

using FcbName = std::array<char, 11>;

char upper(char character) {
  return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A')
                                              : character;
}

bool isNamePart(std::string_view part, std::size_t maxLength) {
  if (part.size() > maxLength) return false;
  for (char character : part) {
    const auto byte = static_cast<unsigned char>(character);
    // Space and every byte below it, DEL and all non-ASCII bytes are refused, so a Shift-JIS name
    // never passes.
    if (byte <= 0x20 || byte >= 0x7f) return false;
    if (kReservedCharacters.find(character) != std::string_view::npos) return false;
  }
  return true;
}

// "name.ext" as the eleven blank-padded characters of a directory entry, upper case; '*'
// fills the rest of its part with '?'.
FcbName toFcbName(std::string_view text) {
  FcbName fcb;
  fcb.fill(' ');
  const std::size_t dot = text.find('.');
  const std::string_view base = text.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  // Characters past `length` are dropped, so a longer part is cut to fit its field.
  const auto place = [&](std::string_view part, int start, int length) {
    for (int index = 0; index < length && index < static_cast<int>(part.size()); ++index) {
      if (part[index] == '*') {
        for (int rest = index; rest < length; ++rest) fcb[start + rest] = '?';
        return;
      }
      fcb[start + index] = upper(part[index]);
    }
  };
  place(base, 0, 8);
  place(extension, 8, 3);
  return fcb;
}

}  // namespace

bool isDosName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return isNamePart(name, 8);
  const std::string_view extension = name.substr(dot + 1);
  // 'A.' fails because its extension is empty; 'A.B.C' fails because its extension 'B.C' holds a
  // dot.
  return isNamePart(name.substr(0, dot), 8) && !extension.empty() && isNamePart(extension, 3);
}

bool matchesDosPattern(std::string_view pattern, std::string_view name) {
  const FcbName wanted = toFcbName(pattern);
  const FcbName candidate = toFcbName(name);
  for (std::size_t index = 0; index < wanted.size(); ++index) {
    if (wanted[index] != '?' && wanted[index] != candidate[index]) return false;
  }
  return true;
}

}  // namespace qa98
