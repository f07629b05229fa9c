#pragma once
// UTF-8 <-> Shift-JIS (code page 932), character by character where a problem has
// to be placed in its column.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/diagnostics.h"

namespace qa98::authoring {

enum class CharacterProblemKind { malformedUtf8, controlCharacter, noShiftJisCode, badEscape };
inline constexpr std::size_t kCharacterProblemKinds = 4;

const DiagnosticKind& diagnosticKindOf(CharacterProblemKind kind);

struct CharacterProblem {
  int column;  // 1-based, in characters from the start of the source line
  std::string message;
  CharacterProblemKind kind;
};

struct Cp932Text {
  std::string bytes;  // the characters that could be converted
  // The first kShownOfAKind problems of each kind, empty when every character converted.
  std::vector<CharacterProblem> problems;
  // Problems of each kind past those, counted without a message: a line of a million bad
  // bytes costs a count.
  std::array<std::size_t, kCharacterProblemKinds> uncounted{};

  // Adds a problem; `message` is called only when the problem is kept.
  template <typename Message>
  void addProblem(CharacterProblemKind kind, int column, const Message& message) {
    const auto index = static_cast<std::size_t>(kind);
    if (kept_[index] < kShownOfAKind) {
      ++kept_[index];
      problems.push_back({column, message(), kind});
    } else {
      ++uncounted[index];
    }
  }
  // Appends the bytes and problems of a piece that follows, under the same caps.
  void append(Cp932Text&& next);

 private:
  std::array<std::size_t, kCharacterProblemKinds> kept_{};
};

// Each problem as "column N: ..." at `line` of `file`, and the count of those past the cap.
void reportCharacterProblems(const Cp932Text& text, const std::string& file, int line,
                             CappedDiagnostics& diagnostics);

// Converts a piece of a source line that starts in column `firstColumn`. Control characters,
// malformed UTF-8 (overlong forms and surrogates included: common/utf8.h) and
// characters that code page 932 cannot hold are problems.
Cp932Text utf8ToCp932(std::string_view utf8, int firstColumn = 1);

// Shift-JIS bytes back to UTF-8, or nothing when they are not valid code page 932 text.
std::optional<std::string> cp932ToUtf8(std::string_view bytes);

// The length of the Shift-JIS character at the start of `bytes`: 2 for a lead byte followed by
// any byte, else 1.
std::size_t shiftJisCharacterLength(std::string_view bytes);

// The UTF-8 for one Shift-JIS character that converts back to the same bytes, or nothing: a
// control byte, a byte that is no character, or a code that shares its Unicode character with
// another code (the other one is what converting back gives).
std::optional<std::string> roundTripUtf8(std::string_view character);

// How many characters a piece of UTF-8 holds, counting each malformed run as one.
int countCharacters(std::string_view utf8);

}  // namespace qa98::authoring
