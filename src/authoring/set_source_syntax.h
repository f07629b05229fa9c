#pragma once
// The markup of a set's source, shared by the compiler and the writer of sources.

#include <string_view>

namespace qa98::authoring {

inline constexpr std::string_view kQuestionHeader = "[question]";
inline constexpr std::string_view kAnswerHeader = "[answer]";
inline constexpr int kGroupRows = 4;
// The keys of the four title columns, in column order.
inline constexpr const char* kTitleKeys[] = {"title", "subtitle", "note", "hidden"};
inline constexpr std::string_view kRawTitleKey = "raw-title";
// "escapes: on" makes "\" an escape everywhere (source_text.h).
inline constexpr std::string_view kEscapesKey = "escapes";
inline constexpr std::string_view kEscapesOn = "on";
// "line-ends: LF" ends the lines after the title with a LF alone instead of CR LF.
inline constexpr std::string_view kLineEndsKey = "line-ends";
inline constexpr std::string_view kLineEndsCrLf = "CR LF";
inline constexpr std::string_view kLineEndsLf = "LF";
// The whole separator line, from its "/"; "/" alone when not given.
inline constexpr std::string_view kSeparatorKey = "separator";
// Bytes after the last line end, which no reader reads.
inline constexpr std::string_view kTailKey = "tail";
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A line of one word in brackets, such as "[qustion]": a header, known or not. A line of text
// that looks so is written with "\" first.
constexpr bool looksLikeHeader(std::string_view word) {
  if (word.size() < 3 || word.front() != '[' || word.back() != ']') return false;
  for (const char character : word.substr(1, word.size() - 2)) {
    const bool letter =
        (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
    if (!letter && character != '-' && character != ' ') return false;
  }
  return true;
}

// Without blanks and tabs at either end.
constexpr std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A key line: "key: value", the key trimmed, the value from its first non-blank.
struct KeyLine {
  std::string_view key;
  std::string_view value;
  std::size_t valueOffset = 0;  // in bytes from the start of the line
};

constexpr KeyLine splitKeyLine(std::string_view line) {
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return {};
  std::size_t offset = colon + 1;
  while (offset < line.size() && (line[offset] == ' ' || line[offset] == '\t')) ++offset;
  return {trimmed(line.substr(0, colon)), line.substr(offset), offset};
}

}  // namespace qa98::authoring
