/*
 * Turns the Shift-JIS lines of a text data file back into a UTF-8 set source. The source holds a
 * comment naming the file, then the title as key columns or as raw-title, then each group of four
 * rows as a [question] block followed by its [answer] lines. writeSetSource finds the line
 * starting with '/' that ends the question rows, then walks the answer lines after it in step with
 * the groups, with one empty line ending each answer block. Any line that is not Shift-JIS is
 * reported and makes the whole result nothing.
 */
#include <array>

#include "formats/text_format.h"
#include "qa98pack/cp932.h"
#include "qa98pack/set_source.h"
#include "qa98pack/set_source_syntax.h"

namespace qa98::pack {

namespace {

// A line gets a leading backslash when it would otherwise read as a comment, an escape, a blank
// line or a block header; a truly empty line is left as it is.
bool needsEscape(std::string_view text) {
  if (text.empty()) return false;
  return text[0] == '#' || text[0] == '\\' || trimmed(text).empty() ||
         trimmed(text) == kQuestionHeader || trimmed(text) == kAnswerHeader;
}

// How the title reads as columns, or nothing when only raw-title: gives the same bytes.
std::optional<std::string> titleAsColumns(const std::string& title) {
  // The title is cut by the compiler's column table: the first three columns are trimmed, while
  // the fourth takes up to kMaxTitleBytes from its start and keeps its blanks.
  std::array<std::string, 4> columns;
  for (int column = 0; column < 4; ++column) {
    const int first = kTitleColumns[column].first;
    // A title that ends before a column's start leaves that column and all later ones empty.
    if (static_cast<int>(title.size()) <= first) break;
    const int width = column < 3 ? kTitleColumns[column].width : kMaxTitleBytes;
    std::string bytes =
        title.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(width));
    if (column < 3) bytes = std::string(trimmed(bytes));
    columns[column] = bytes;
  }
  // The same padding as the compiler's.
  int last = -1;
  // Only columns up to the last non-empty one are rebuilt, each of the first three padded with
  // blanks to its end, so any title whose padding was not plain blanks fails the comparison below.
  for (int column = 0; column < 4; ++column) {
    if (!columns[column].empty()) last = column;
  }
  std::string rebuilt;
  for (int column = 0; column <= last; ++column) {
    rebuilt += columns[column];
    if (column < 3) {
      rebuilt.resize(
          static_cast<std::size_t>(kTitleColumns[column].first + kTitleColumns[column].width), ' ');
    }
  }
  // The hidden bytes are written after "hidden: ", where leading blanks would be lost.
  if (rebuilt != title || columns[0].empty() || columns[3].starts_with(' ') ||
      columns[3].starts_with('\t')) {
    // Nothing when the columns would not give back the very same bytes, when the title column is
    // empty, or when hidden would start with a blank or tab.
    return std::nullopt;
  }
  std::string text;
  for (int column = 0; column < 4; ++column) {
    if (columns[column].empty()) continue;
    const auto utf8 = cp932ToUtf8(columns[column]);
    // A column that is not Shift-JIS also falls back to raw-title, where the bad bytes are then
    // reported.
    if (!utf8) return std::nullopt;
    text += std::string(kTitleKeys[column]) + ": " + *utf8 + "\n";
  }
  return text;
}

}  // namespace

std::optional<std::string> writeSetSource(const std::vector<std::string>& lines,
                                          const std::string& fileName, Diagnostics& problems) {
  // Problems are counted from here, so ones already in `problems` do not make this call fail.
  const std::size_t problemsBefore = problems.size();
  const auto textOf = [&](std::size_t index) {
    const auto utf8 = cp932ToUtf8(lines[index]);
    if (!utf8) {
      problems.push_back(
          {fileName, static_cast<int>(index) + 1, "bytes that are not Shift-JIS text"});
      return std::string();
    }
    // A bad line still yields an empty row, so the rows stay in step; the result is dropped at the
    // end anyway.
    return needsEscape(*utf8) ? "\\" + *utf8 : *utf8;
  };
  std::string source = "# " + fileName + "\n";
  // An empty file gives nothing, and no problem is reported for it.
  if (lines.empty()) return std::nullopt;
  const auto columns = titleAsColumns(lines[0]);
  if (columns) {
    source += *columns;
  } else {
    const auto utf8 = cp932ToUtf8(lines[0]);
    if (!utf8) problems.push_back({fileName, 1, "bytes that are not Shift-JIS text"});
    source += "raw-title: " + utf8.value_or("") + "\n";
  }
  std::size_t separator = 1;
  // With no line starting with '/', the separator is lines.size(): every line after the title is
  // read as question rows, and there are no answers.
  while (separator < lines.size() && (lines[separator].empty() || lines[separator][0] != '/')) {
    ++separator;
  }
  std::size_t answer = separator + 1;
  // Groups take rows 1-4, 5-8 and so on, up to the separator; rows short of a full group are not
  // written. For example, a separator at 10 gives groups at 1 and 5, and row 9 is dropped.
  for (std::size_t group = 1; group + kGroupRows <= separator; group += kGroupRows) {
    source += "\n[question]\n";
    std::size_t rows = kGroupRows;
    while (rows > 0 && lines[group + rows - 1].empty()) --rows;
    // Trailing empty rows of a group are left out, since the compiler pads a group back to four
    // rows.
    for (std::size_t row = 0; row < rows; ++row) source += textOf(group + row) + "\n";
    if (rows == 0) source += "\\\n";  // a group of four empty rows
    // Once the answer lines run out, each later group gets no [answer] block.
    if (answer >= lines.size()) continue;
    source += "[answer]\n";
    while (answer < lines.size() && !lines[answer].empty()) source += textOf(answer++) + "\n";
    ++answer;  // the empty line between two blocks
  }
  if (problems.size() != problemsBefore) return std::nullopt;
  return source;
}

}  // namespace qa98::pack
