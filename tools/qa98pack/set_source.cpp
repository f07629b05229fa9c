/*
 * Compiles a UTF-8 set source into the lines of a text data file. readLine moves through title,
 * question and answer sections, gathering title keys and the rows of each question and answer with
 * their source lines. compile then emits the title, each question padded to kGroupRows rows, a "/"
 * separator, and the answer blocks with an empty line between them, converting text to Shift-JIS
 * via convert. Each problem names its source line. Any new problem makes the result nothing, with
 * those problems sorted by line.
 */
#include "qa98pack/set_source.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/shift_jis.h"
#include "formats/text_format.h"
#include "formats/text_records.h"
#include "qa98pack/cp932.h"
#include "qa98pack/set_source_syntax.h"

namespace qa98::pack {

namespace {

struct SourceRow {
  std::string text;  // UTF-8, escape removed
  int line;
  // Set when the line began with a backslash. Such a row is never blank, so it survives trimming
  // of blank rows.
  bool escaped;
};

struct QuestionPair {
  int questionLine = 0;
  std::vector<SourceRow> rows;
  int answerLine = 0;  // 0: no [answer]
  std::vector<SourceRow> answer;
};

// A lone "\" is how a source keeps an intentionally empty row at the end of a question.
bool isBlank(const SourceRow& row) {
  return !row.escaped && trimmed(row.text).empty();
}

// Splits on '\n' and drops one '\r' before it. A final newline adds no empty line: "a\n\nb" gives
// "a", "", "b", and "" gives none.
std::vector<std::string_view> splitSourceLines(std::string_view source) {
  std::vector<std::string_view> lines;
  while (!source.empty()) {
    const auto end = source.find('\n');
    std::string_view line = source.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    source.remove_prefix(end + 1);
  }
  return lines;
}

// Single use: readLine accumulates into the members, so compile runs once per object.
class SourceCompiler {
 public:
  SourceCompiler(const std::string& fileName, Diagnostics& problems)
      : fileName_(fileName), problems_(problems) {}

  std::optional<std::vector<std::string>> compile(std::string_view source);

 private:
  void report(int line, std::string message) {
    problems_.push_back({fileName_, line, std::move(message)});
  }
  void readLine(std::string_view line, int number);
  void readKey(std::string_view line, int number);
  std::optional<std::string> convert(std::string_view utf8, int line);
  std::string buildTitle();
  std::string rowBytes(const SourceRow& row);

  // A reference, so the compiler must not outlive the caller's name; compileSetSource keeps it
  // within one expression.
  const std::string& fileName_;
  Diagnostics& problems_;
  // Indexed like kTitleKeys. A columnLines_ entry of 0 means the key was not given.
  std::array<std::optional<std::string>, 4> columns_;
  std::array<int, 4> columnLines_{};
  std::optional<std::string> rawTitle_;
  int rawTitleLine_ = 0;
  std::vector<QuestionPair> pairs_;
  enum class Section { title, question, answer } section_ = Section::title;
};

// Order matters. A "#" comment is tested first, then the escape, so "\#x" and "\[question]" become
// literal rows. Headers are compared after trimming.
void SourceCompiler::readLine(std::string_view line, int number) {
  if (!line.empty() && line[0] == '#') return;
  if (!line.empty() && line[0] == '\\') {
    line.remove_prefix(1);
    if (section_ == Section::title) {
      report(number, "text before the first [question]");
      return;
    }
    // pairs_ is never empty here, since the question and answer sections are entered only after a
    // [question] is pushed.
    auto& rows = section_ == Section::question ? pairs_.back().rows : pairs_.back().answer;
    rows.push_back({std::string(line), number, true});
    return;
  }
  const std::string_view word = trimmed(line);
  if (word == kQuestionHeader) {
    pairs_.push_back({});
    pairs_.back().questionLine = number;
    section_ = Section::question;
    return;
  }
  if (word == kAnswerHeader) {
    // After a misplaced [answer] the section falls back to title, so the lines up to the next
    // [question] are read as keys and report problems of their own.
    if (section_ != Section::question) {
      report(number, "[answer] must follow a [question]");
      section_ = Section::title;
      return;
    }
    pairs_.back().answerLine = number;
    section_ = Section::answer;
    return;
  }
  if (section_ == Section::title) {
    // Blank title lines are skipped. readKey gets the untrimmed line, so a value keeps its
    // trailing spaces.
    if (!word.empty()) readKey(line, number);
    return;
  }
  auto& rows = section_ == Section::question ? pairs_.back().rows : pairs_.back().answer;
  rows.push_back({std::string(line), number, false});
}

// The key is the trimmed text before the first colon, and the value drops only leading spaces and
// tabs. For "title:  Foo " the key is "title" and the value is "Foo ".
void SourceCompiler::readKey(std::string_view line, int number) {
  const auto colon = line.find(':');
  const std::string_view key =
      colon == std::string_view::npos ? "" : trimmed(line.substr(0, colon));
  if (key.empty()) {
    report(number, "expected \"key: value\" or [question]");
    return;
  }
  std::string_view value = line.substr(colon + 1);
  // An all-space value gives npos, and min turns that into the whole length, leaving "".
  value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
  if (key == kRawTitleKey) {
    // A repeated key is reported, but the later value is still stored.
    if (rawTitle_)
      report(number,
             "raw-title: is given twice (first at line " + std::to_string(rawTitleLine_) + ")");
    rawTitle_ = std::string(value);
    rawTitleLine_ = number;
    return;
  }
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    if (key == kTitleKeys[column]) {
      if (columns_[column]) {
        report(number, std::string(key) + ": is given twice (first at line " +
                           std::to_string(columnLines_[column]) + ")");
      }
      // Trailing spaces of a column are its padding; the hidden bytes are kept as written.
      columns_[column] = std::string(column < 3 ? trimmed(value) : value);
      columnLines_[column] = number;
      return;
    }
  }
  report(number, "unknown key \"" + std::string(key) +
                     "\": the title is given by title:, subtitle:, note:, hidden: or raw-title:");
}

// Every character problem is reported with its column, and any one makes the conversion nothing.
std::optional<std::string> SourceCompiler::convert(std::string_view utf8, int line) {
  Cp932Text text = utf8ToCp932(utf8);
  for (const CharacterProblem& problem : text.problems) {
    report(line, "column " + std::to_string(problem.column) + ": " + problem.message);
  }
  if (!text.problems.empty()) return std::nullopt;
  return std::move(text.bytes);
}

std::string SourceCompiler::buildTitle() {
  if (rawTitle_) {
    if (std::any_of(columns_.begin(), columns_.end(),
                    [](const auto& c) { return c.has_value(); })) {
      report(rawTitleLine_,
             "raw-title: gives the whole title; leave out title:, subtitle:, "
             "note: and hidden:");
    }
    const auto bytes = convert(*rawTitle_, rawTitleLine_);
    if (!bytes) return {};
    // A raw title has no padding, so every border of columns 2..4 that its bytes reach is checked
    // with lengthCutAtCharacter for a double-byte character split by the border.
    for (int border = 1; border < 4; ++border) {
      const int first = kTitleColumns[border].first;
      if (static_cast<int>(bytes->size()) > first &&
          lengthCutAtCharacter(reinterpret_cast<const std::uint8_t*>(bytes->data()), first + 1,
                               first) != first) {
        report(rawTitleLine_, "a double-byte character straddles bytes " + std::to_string(first) +
                                  " and " + std::to_string(first + 1) +
                                  ", the border of title column " + std::to_string(border + 1));
      }
    }
    return *bytes;
  }
  // Columns after the last one with text are left out entirely, but earlier missing ones are
  // padded. With title: and note: given, the subtitle column becomes spaces.
  int last = -1;
  for (int column = 0; column < 4; ++column) {
    if (columns_[column] && !columns_[column]->empty()) last = column;
  }
  std::string title;
  for (int column = 0; column <= last; ++column) {
    const int line = columnLines_[column] != 0 ? columnLines_[column] : 1;
    const auto bytes = convert(columns_[column].value_or(""), line);
    // A column that fails conversion is skipped. Its problem is already reported, so compile fails
    // anyway.
    if (!bytes) continue;
    const int width = kTitleColumns[column].width;
    if (static_cast<int>(bytes->size()) > width) {
      report(line, std::string(kTitleKeys[column]) + ": is " + std::to_string(bytes->size()) +
                       " bytes in Shift-JIS; its column holds " + std::to_string(width));
    }
    title += *bytes;
    // Resizing to first + width both pads a short column and cuts an over-long one that was
    // reported above. The hidden column is appended as written.
    if (column < 3)
      title.resize(static_cast<std::size_t>(kTitleColumns[column].first + width), ' ');
  }
  return title;
}

// Returns "" when conversion fails, since the problem is already reported and compile will fail.
std::string SourceCompiler::rowBytes(const SourceRow& row) {
  const auto bytes = convert(row.text, row.line);
  if (!bytes) return {};
  if (static_cast<int>(bytes->size()) > kMaxLineBytes) {
    report(row.line, "the line is " + std::to_string(bytes->size()) +
                         " bytes in Shift-JIS; at most " + std::to_string(kMaxLineBytes) +
                         " fit on the screen");
  }
  if (!bytes->empty() && (*bytes)[0] == '/') {
    report(row.line, "a line beginning with \"/\" would be read as the separator line");
  }
  return *bytes;
}

std::optional<std::vector<std::string>> SourceCompiler::compile(std::string_view source) {
  // Only problems added by this compile decide failure and get sorted; entries the caller had stay
  // untouched.
  const std::size_t problemsBefore = problems_.size();
  // A byte order mark that some editors put first is not text.
  if (source.starts_with(kUtf8ByteOrderMark)) source.remove_prefix(kUtf8ByteOrderMark.size());
  const auto sourceLines = splitSourceLines(source);
  for (std::size_t index = 0; index < sourceLines.size(); ++index) {
    readLine(sourceLines[index], static_cast<int>(index) + 1);
  }

  // Each output line with the source line it comes from, to place the 150-line limit.
  std::vector<std::string> lines;
  std::vector<int> origins;
  const auto emit = [&lines, &origins](std::string bytes, int line) {
    lines.push_back(std::move(bytes));
    origins.push_back(line);
  };

  const int titleLine = rawTitle_ ? rawTitleLine_ : std::max(columnLines_[0], 1);
  std::string title = buildTitle();
  // Only the first title problem in this chain is reported.
  if (!rawTitle_ && (!columns_[0] || columns_[0]->empty())) {
    report(titleLine, "no title: begin the source with a \"title:\" line");
  } else if (!title.empty() && !isAcceptableFirstByte(static_cast<std::uint8_t>(title[0]))) {
    report(titleLine,
           "the title must begin with a full-width character or a half-width "
           "katakana (a first byte of 0x81 or above)");
  } else if (static_cast<int>(title.size()) > kMaxTitleBytes) {
    report(titleLine, "the title is " + std::to_string(title.size()) + " bytes; at most " +
                          std::to_string(kMaxTitleBytes) + " are kept");
  }
  emit(std::move(title), titleLine);

  if (pairs_.empty())
    report(std::max(static_cast<int>(sourceLines.size()), 1), "no [question] in the set");
  int firstUnanswered = 0;
  for (QuestionPair& pair : pairs_) {
    auto& rows = pair.rows;
    while (!rows.empty() && isBlank(rows.back())) rows.pop_back();
    if (rows.empty()) report(pair.questionLine, "the question has no text");
    // Reported at the first extra row, then cut so every question still fills exactly kGroupRows
    // output lines.
    if (rows.size() > kGroupRows) {
      report(rows[kGroupRows].line, "a question has at most four rows");
      rows.resize(kGroupRows);
    }
    for (const SourceRow& row : rows) emit(rowBytes(row), row.line);
    for (std::size_t filler = rows.size(); filler < kGroupRows; ++filler) {
      emit("", pair.questionLine);
    }
  }
  emit("/", pairs_.empty() ? 1 : pairs_.back().questionLine);

  bool firstBlock = true;
  // Answers pair with questions in order, so once a question lacks [answer], each later [answer]
  // is reported. Q1 answered, Q2 not, Q3 answered reports at Q3's [answer]; trailing unanswered
  // questions pass.
  for (QuestionPair& pair : pairs_) {
    if (pair.answerLine == 0) {
      if (firstUnanswered == 0) firstUnanswered = pair.questionLine;
      continue;
    }
    if (firstUnanswered != 0) {
      report(pair.answerLine, "answers pair with questions in order, but the question at line " +
                                  std::to_string(firstUnanswered) + " has no [answer]");
    }
    auto& rows = pair.answer;
    // Leading and trailing blank rows are trimmed; inner rows are kept.
    const auto firstText = std::find_if_not(rows.begin(), rows.end(), isBlank);
    rows.erase(rows.begin(), firstText);
    while (!rows.empty() && isBlank(rows.back())) rows.pop_back();
    if (rows.empty()) {
      report(pair.answerLine, "the answer has no text");
      continue;
    }
    // An empty line separates answer blocks, which is why an empty row inside an answer is refused
    // below, escaped or not.
    if (!firstBlock) emit("", pair.answerLine);
    firstBlock = false;
    for (const SourceRow& row : rows) {
      if (row.text.empty()) {
        report(row.line,
               "an empty line would end the answer here: leave it out, or write a "
               "space for a blank row");
        continue;
      }
      emit(rowBytes(row), row.line);
    }
  }

  // origins[kMaxLines] is the source line of the first output line past the limit.
  if (static_cast<int>(lines.size()) > kMaxLines) {
    report(origins[kMaxLines], "the set comes to " + std::to_string(lines.size()) +
                                   " lines; a text data file holds at most " +
                                   std::to_string(kMaxLines));
  }
  if (problems_.size() != problemsBefore) {
    // In the order of the source, whatever order the checks ran in.
    std::stable_sort(problems_.begin() + static_cast<std::ptrdiff_t>(problemsBefore),
                     problems_.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    return std::nullopt;
  }
  return lines;
}

}  // namespace

std::optional<std::vector<std::string>> compileSetSource(std::string_view source,
                                                         const std::string& fileName,
                                                         Diagnostics& problems) {
  return SourceCompiler(fileName, problems).compile(source);
}

}  // namespace qa98::pack
