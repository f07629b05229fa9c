/*
 * Converts between UTF-8 source text and Shift-JIS (code page 932) bytes and turns conversion
 * problems into diagnostics. utf8ToCp932 fills a Cp932Text, whose addProblem keeps messages for
 * the first problems of each kind and only counts the rest. append merges pieces under the same
 * caps. reportCharacterProblems then moves the result into a CappedDiagnostics. Two shared
 * converters, one for each direction, serve all the calls.
 */
#include "authoring/cp932_text.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "common/cp932.h"
#include "common/shift_jis.h"
#include "common/utf8.h"

namespace qa98::authoring {

namespace {

// Built on first use and shared by every later call.
const Cp932Converter& toCp932() {
  static const Cp932Converter converter(Cp932Conversion::fromUtf8);
  return converter;
}

const Cp932Converter& toUtf8() {
  static const Cp932Converter converter(Cp932Conversion::toUtf8);
  return converter;
}

std::string codePointName(char32_t codePoint) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(codePoint));
  return code;
}

std::string hexBytes(std::string_view bytes) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    text += "\\x";
    text += kDigits[value >> 4];
    text += kDigits[value & 0x0F];
  }
  return text;
}

// Indexed by CharacterProblemKind's value, so its order must follow the enum's.
constexpr DiagnosticKind kCharacterProblemKindsInOrder[kCharacterProblemKinds] = {
    {"malformed UTF-8 sequences"},
    {"control characters", "write them as \\xHH with escapes: on"},
    {"characters without a Shift-JIS (CP932) code"},
    {"escapes that do not read"},
};

}  // namespace

const DiagnosticKind& diagnosticKindOf(CharacterProblemKind kind) {
  return kCharacterProblemKindsInOrder[static_cast<std::size_t>(kind)];
}

// Each of `next`'s problems goes through addProblem, so one that is past this text's cap for its
// kind becomes a count. `next`'s own counts are added as they stand.
void Cp932Text::append(Cp932Text&& next) {
  bytes += next.bytes;
  for (CharacterProblem& problem : next.problems) {
    addProblem(problem.kind, problem.column, [&problem] { return std::move(problem.message); });
  }
  for (std::size_t kind = 0; kind < kCharacterProblemKinds; ++kind) {
    uncounted[kind] += next.uncounted[kind];
  }
}

void reportCharacterProblems(const Cp932Text& text, const std::string& file, int line,
                             CappedDiagnostics& diagnostics) {
  for (const CharacterProblem& problem : text.problems) {
    const DiagnosticKind& kind = diagnosticKindOf(problem.kind);
    // Past the cap for this kind and file, no message is built and the problem is only counted.
    if (!diagnostics.wouldKeep(kind, file)) {
      diagnostics.countMore(kind, 1, {file, line, ""});
      continue;
    }
    diagnostics.add(
        kind, {file, line, "column " + std::to_string(problem.column) + ": " + problem.message});
  }
  for (std::size_t kind = 0; kind < kCharacterProblemKinds; ++kind) {
    const auto problemKind = static_cast<CharacterProblemKind>(kind);
    diagnostics.countMore(diagnosticKindOf(problemKind), text.uncounted[kind], {file, line, ""});
  }
}

Cp932Text utf8ToCp932(std::string_view utf8, int firstColumn) {
  // Most text converts whole; only a piece with a problem is taken character by character, to
  // place each problem in its column.
  const bool printable = std::none_of(utf8.begin(), utf8.end(), [](char byte) {
    return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F;
  });
  if (printable) {
    if (auto whole = toCp932().convert(utf8)) {
      Cp932Text text;
      text.bytes = std::move(*whole);
      return text;
    }
  }
  Cp932Text text;
  // Columns count characters, and a malformed run counts as one. With firstColumn 5, a problem in
  // the third character is at column 7.
  int column = firstColumn - 1;
  while (!utf8.empty()) {
    ++column;
    const Utf8Character character = decodeUtf8(utf8);
    const std::string_view bytes = utf8.substr(0, character.length);
    utf8.remove_prefix(character.length);
    // A problem character is left out of bytes and the scan goes on, so every problem in the piece
    // is found.
    if (!character.wellFormed) {
      text.addProblem(CharacterProblemKind::malformedUtf8, column,
                      [&] { return "malformed UTF-8 (" + hexBytes(bytes) + ")"; });
      continue;
    }
    if (isControlCodePoint(character.codePoint)) {
      text.addProblem(CharacterProblemKind::controlCharacter, column, [&] {
        return codePointName(character.codePoint) + " is a control character";
      });
      continue;
    }
    const auto converted = toCp932().convert(bytes);
    if (!converted) {
      text.addProblem(CharacterProblemKind::noShiftJisCode, column, [&] {
        // Appended piece by piece: GCC's -Wrestrict misreads `"'" + std::string(...)` in
        // optimised builds.
        std::string problem(1, '\'');
        problem += bytes;
        problem += "' (" + codePointName(character.codePoint) + ") has no Shift-JIS (CP932) code";
        return problem;
      });
      continue;
    }
    text.bytes += *converted;
  }
  return text;
}

std::optional<std::string> cp932ToUtf8(std::string_view bytes) {
  return toUtf8().convert(bytes);
}

std::size_t shiftJisCharacterLength(std::string_view bytes) {
  // A lead byte that is the last byte counts as 1.
  if (bytes.size() >= 2 && isShiftJisLeadByte(static_cast<std::uint8_t>(bytes[0]))) return 2;
  return bytes.empty() ? 0 : 1;
}

std::optional<std::string> roundTripUtf8(std::string_view character) {
  // `character` must hold at least one byte.
  const auto first = static_cast<unsigned char>(character[0]);
  if (character.size() == 1 && (first < 0x20 || first == 0x7F)) return std::nullopt;
  auto utf8 = toUtf8().convert(character);
  // The bytes must come back unchanged. This rules out a code whose Unicode character converts to
  // some other code.
  if (!utf8 || toCp932().convert(*utf8) != character) return std::nullopt;
  return utf8;
}

int countCharacters(std::string_view utf8) {
  int count = 0;
  while (!utf8.empty()) {
    // Each step takes decodeUtf8's length as one character.
    utf8.remove_prefix(decodeUtf8(utf8).length);
    ++count;
  }
  return count;
}

}  // namespace qa98::authoring
