#pragma once
// UTF-8 <-> Shift-JIS (code page 932), character by character where a problem has
// to be placed in its column.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qa98::pack {

struct CharacterProblem {
  int column;  // 1-based, in characters
  std::string message;
};

struct Cp932Text {
  std::string bytes;                       // the characters that could be converted
  std::vector<CharacterProblem> problems;  // empty when every character was
};

// Converts one line of UTF-8. Control characters, malformed UTF-8 and characters that code
// page 932 cannot hold are problems.
Cp932Text utf8ToCp932(std::string_view utf8);

// Shift-JIS bytes back to UTF-8, or nothing when they are not valid code page 932 text.
std::optional<std::string> cp932ToUtf8(std::string_view bytes);

}  // namespace qa98::pack
