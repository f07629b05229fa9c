#pragma once
// The markup of a set's source, shared by the compiler and the writer of sources.

#include <string_view>

namespace qa98::pack {

inline constexpr std::string_view kQuestionHeader = "[question]";
inline constexpr std::string_view kAnswerHeader = "[answer]";
inline constexpr int kGroupRows = 4;
// The keys of the four title columns, in column order.
inline constexpr const char* kTitleKeys[] = {"title", "subtitle", "note", "hidden"};
inline constexpr std::string_view kRawTitleKey = "raw-title";
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Without blanks and tabs at either end.
constexpr std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace qa98::pack
