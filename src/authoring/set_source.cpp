#include "authoring/set_source.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "authoring/byte_text.h"
#include "authoring/cp932_text.h"
#include "authoring/set_source_syntax.h"
#include "authoring/source_text.h"
#include "common/shift_jis.h"
#include "formats/text_records.h"

namespace qa98::authoring {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';

// A row of a question or a line of an answer, as the source gives it.
struct SourceRow {
  std::string_view line;  // the whole source line
  int number;
  bool escaped;  // begins with "\": never blank, never markup
};

struct QuestionPair {
  int questionLine = 0;
  std::vector<SourceRow> rows;
  int answerLine = 0;  // 0: no [answer]
  std::vector<SourceRow> answer;
};

// A key's value and where it stands.
struct KeyValue {
  std::string_view text;
  int line = 0;
  int column = 1;

  bool isGiven() const { return line != 0; }
};

bool isBlank(const SourceRow& row) {
  return !row.escaped && trimmed(row.line).empty();
}

std::string withoutCarriageReturns(std::string_view bytes) {
  std::string kept;
  std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(kept),
               [](char byte) { return byte != kCarriageReturn; });
  return kept;
}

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

class SourceCompiler {
 public:
  SourceCompiler(const std::string& fileName, Diagnostics& problems)
      : fileName_(fileName), problems_(problems) {}

  std::optional<RawTextLines> compile(std::string_view source);

 private:
  void report(int line, std::string message) {
    problems_.push_back({fileName_, line, std::move(message)});
  }
  void readLine(std::string_view line, int number);
  void readKey(std::string_view line, int number);
  void readMode();
  std::optional<std::string> convert(std::string_view text, int line, int column);
  std::optional<std::string> convertValue(const KeyValue& value) {
    return convert(value.text, value.line, value.column);
  }
  void checkLineBytes(std::string_view bytes, int line, const char* what);
  std::string buildTitle();
  std::optional<std::string> rowBytes(const SourceRow& row);
  std::string separatorLine();
  std::string ended(std::string bytes) const {
    if (endsWithCarriageReturn_) bytes += kCarriageReturn;
    return bytes;
  }

  const std::string& fileName_;
  Diagnostics& problems_;
  std::array<KeyValue, 4> columns_;
  KeyValue rawTitle_;
  KeyValue escapes_;
  KeyValue lineEnds_;
  KeyValue separator_;
  KeyValue tail_;
  EscapeMode mode_ = EscapeMode::off;
  bool endsWithCarriageReturn_ = true;
  std::vector<QuestionPair> pairs_;
  enum class Section { title, question, answer } section_ = Section::title;
};

void SourceCompiler::readLine(std::string_view line, int number) {
  if (!line.empty() && line[0] == '#') return;
  const bool escaped = !line.empty() && line[0] == '\\';
  const std::string_view word = escaped ? std::string_view() : trimmed(line);
  if (!escaped && word == kQuestionHeader) {
    pairs_.push_back({});
    pairs_.back().questionLine = number;
    section_ = Section::question;
    return;
  }
  if (!escaped && word == kAnswerHeader) {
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
    if (escaped) {
      report(number, "text before the first [question]");
    } else if (!word.empty()) {
      readKey(line, number);
    }
    return;
  }
  auto& rows = section_ == Section::question ? pairs_.back().rows : pairs_.back().answer;
  rows.push_back({line, number, escaped});
}

void SourceCompiler::readKey(std::string_view line, int number) {
  const KeyLine keyLine = splitKeyLine(line);
  if (keyLine.key.empty()) {
    report(number, "expected \"key: value\" or [question]");
    return;
  }
  const int column = countCharacters(line.substr(0, keyLine.valueOffset)) + 1;
  const auto take = [&](KeyValue& slot, std::string_view value) {
    if (slot.isGiven()) {
      report(number, std::string(keyLine.key) + ": is given twice (first at line " +
                         std::to_string(slot.line) + ")");
    }
    slot = {value, number, column};
  };
  for (std::size_t index = 0; index < columns_.size(); ++index) {
    if (keyLine.key == kTitleKeys[index]) {
      // Trailing blanks of a column are its padding; the hidden bytes are kept as written.
      take(columns_[index], index < 3 ? trimmed(keyLine.value) : keyLine.value);
      return;
    }
  }
  const std::pair<std::string_view, KeyValue*> others[] = {{kRawTitleKey, &rawTitle_},
                                                           {kEscapesKey, &escapes_},
                                                           {kLineEndsKey, &lineEnds_},
                                                           {kSeparatorKey, &separator_},
                                                           {kTailKey, &tail_}};
  for (const auto& [key, slot] : others) {
    if (keyLine.key == key) {
      take(*slot, keyLine.value);
      return;
    }
  }
  report(number, "unknown key \"" + std::string(keyLine.key) +
                     "\": the title is given by title:, subtitle:, note:, hidden: or raw-title:");
}

void SourceCompiler::readMode() {
  if (escapes_.isGiven()) {
    if (trimmed(escapes_.text) == kEscapesOn) {
      mode_ = EscapeMode::on;
    } else {
      report(escapes_.line, "escapes: takes \"on\"");
    }
  }
  if (lineEnds_.isGiven()) {
    const std::string_view value = trimmed(lineEnds_.text);
    if (value == kLineEndsLf) {
      endsWithCarriageReturn_ = false;
    } else if (value != kLineEndsCrLf) {
      report(lineEnds_.line, "line-ends: takes \"CR LF\" or \"LF\"");
    }
  }
}

std::optional<std::string> SourceCompiler::convert(std::string_view text, int line, int column) {
  Cp932Text converted = readSourceText(text, column, mode_);
  for (const CharacterProblem& problem : converted.problems) {
    report(line, "column " + std::to_string(problem.column) + ": " + problem.message);
  }
  if (!converted.problems.empty()) return std::nullopt;
  return std::move(converted.bytes);
}

// Bytes that escapes can give but a line cannot hold.
void SourceCompiler::checkLineBytes(std::string_view bytes, int line, const char* what) {
  if (bytes.find(kLineFeed) != std::string_view::npos) {
    report(line, std::string("a LF would end ") + what + " there");
  }
  if (bytes.find('\0') != std::string_view::npos) {
    report(line, std::string("a NUL byte would end the text of ") + what + " for the reader");
  }
}

std::string SourceCompiler::buildTitle() {
  if (rawTitle_.isGiven()) {
    if (std::any_of(columns_.begin(), columns_.end(),
                    [](const KeyValue& column) { return column.isGiven(); })) {
      report(rawTitle_.line,
             "raw-title: gives the whole title; leave out title:, subtitle:, "
             "note: and hidden:");
    }
    const auto bytes = convertValue(rawTitle_);
    if (!bytes) return {};
    for (int border = 1; border < 4; ++border) {
      const int first = kTitleColumns[border].first;
      if (static_cast<int>(bytes->size()) > first &&
          lengthCutAtCharacter(reinterpret_cast<const std::uint8_t*>(bytes->data()), first + 1,
                               first) != first) {
        report(rawTitle_.line, "a double-byte character straddles bytes " + std::to_string(first) +
                                   " and " + std::to_string(first + 1) +
                                   ", the border of title column " + std::to_string(border + 1));
      }
    }
    return *bytes;
  }
  int last = -1;
  for (int column = 0; column < 4; ++column) {
    if (!columns_[column].text.empty()) last = column;
  }
  std::string title;
  for (int column = 0; column <= last; ++column) {
    const KeyValue& value = columns_[column];
    const int line = value.isGiven() ? value.line : 1;
    const auto bytes = convert(value.text, line, value.column);
    if (!bytes) continue;
    const int width = kTitleColumns[column].width;
    if (static_cast<int>(bytes->size()) > width) {
      report(line, std::string(kTitleKeys[column]) + ": is " + std::to_string(bytes->size()) +
                       " bytes in Shift-JIS; its column holds " + std::to_string(width));
    }
    title += *bytes;
    if (column < 3) {
      title.resize(static_cast<std::size_t>(kTitleColumns[column].first + width), ' ');
    }
  }
  return title;
}

std::optional<std::string> SourceCompiler::rowBytes(const SourceRow& row) {
  // Without escapes the "\" that makes a line text is dropped; with them it begins an escape.
  const bool dropMarker = row.escaped && mode_ == EscapeMode::off;
  const auto bytes = convert(row.line.substr(dropMarker ? 1 : 0), row.number, dropMarker ? 2 : 1);
  if (!bytes) return std::nullopt;
  checkLineBytes(*bytes, row.number, "the line");
  const std::string read = withoutCarriageReturns(*bytes);
  if (static_cast<int>(read.size()) > kMaxLineBytes) {
    report(row.number, "the line is " + std::to_string(read.size()) +
                           " bytes in Shift-JIS; at most " + std::to_string(kMaxLineBytes) +
                           " fit on the screen");
  }
  if (!read.empty() && read[0] == '/') {
    report(row.number, "a line beginning with \"/\" would be read as the separator line");
  }
  return *bytes;
}

std::string SourceCompiler::separatorLine() {
  if (!separator_.isGiven()) return "/";
  const auto bytes = convertValue(separator_);
  if (!bytes) return "/";
  checkLineBytes(*bytes, separator_.line, "the separator line");
  const std::string read = withoutCarriageReturns(*bytes);
  if (read.empty() || read[0] != '/') {
    report(separator_.line, "separator: gives the whole separator line, which begins with \"/\"");
  } else if (static_cast<int>(read.size()) > kMaxLineBytes) {
    report(separator_.line, "the separator line is " + std::to_string(read.size()) +
                                " bytes; the reader keeps " + std::to_string(kMaxLineBytes));
  }
  return *bytes;
}

std::optional<RawTextLines> SourceCompiler::compile(std::string_view source) {
  const std::size_t problemsBefore = problems_.size();
  // A byte order mark that some editors put first is not text.
  if (source.starts_with(kUtf8ByteOrderMark)) source.remove_prefix(kUtf8ByteOrderMark.size());
  const auto sourceLines = splitSourceLines(source);
  for (std::size_t index = 0; index < sourceLines.size(); ++index) {
    readLine(sourceLines[index], static_cast<int>(index) + 1);
  }
  readMode();

  // Each line with the source line it comes from, to place the 150-line limit.
  RawTextLines file;
  std::vector<int> origins;
  const auto emit = [&file, &origins](std::string bytes, int line) {
    file.lines.push_back(std::move(bytes));
    origins.push_back(line);
  };

  const int titleLine = rawTitle_.isGiven() ? rawTitle_.line : std::max(columns_[0].line, 1);
  std::string title = buildTitle();
  if (!rawTitle_.isGiven() && columns_[0].text.empty()) {
    report(titleLine, "no title: begin the source with a \"title:\" line");
  } else if (!title.empty() && !isAcceptableFirstByte(static_cast<std::uint8_t>(title[0]))) {
    report(titleLine,
           "the title must begin with a full-width character or a half-width "
           "katakana (a first byte of 0x81 or above)");
  } else if (static_cast<int>(title.size()) > kMaxTitleBytes) {
    report(titleLine, "the title is " + std::to_string(title.size()) + " bytes; at most " +
                          std::to_string(kMaxTitleBytes) + " are kept");
  }
  checkLineBytes(title, titleLine, "the title");
  // The title reader drops the byte before the LF: the title line always ends with CR LF.
  emit(title + kCarriageReturn, titleLine);

  if (pairs_.empty()) {
    report(std::max(static_cast<int>(sourceLines.size()), 1), "no [question] in the set");
  }
  int firstUnanswered = 0;
  for (QuestionPair& pair : pairs_) {
    auto& rows = pair.rows;
    while (!rows.empty() && isBlank(rows.back())) rows.pop_back();
    if (rows.empty()) report(pair.questionLine, "the question has no text");
    if (rows.size() > kGroupRows) {
      report(rows[kGroupRows].number, "a question has at most four rows");
      rows.resize(kGroupRows);
    }
    for (const SourceRow& row : rows) emit(ended(rowBytes(row).value_or("")), row.number);
    for (std::size_t filler = rows.size(); filler < kGroupRows; ++filler) {
      emit(ended(""), pair.questionLine);
    }
  }
  emit(ended(separatorLine()),
       separator_.isGiven() ? separator_.line : (pairs_.empty() ? 1 : pairs_.back().questionLine));

  bool firstBlock = true;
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
    rows.erase(rows.begin(), std::find_if_not(rows.begin(), rows.end(), isBlank));
    while (!rows.empty() && isBlank(rows.back())) rows.pop_back();
    // Lines that do not convert are reported already and left out.
    std::vector<std::string> lines;
    std::vector<int> numbers;
    for (const SourceRow& row : rows) {
      if (auto bytes = rowBytes(row)) {
        lines.push_back(std::move(*bytes));
        numbers.push_back(row.number);
      }
    }
    // An escaped line that is empty for the reader, first in a later answer, is the empty line
    // before it as the file has it (its CRs).
    std::string between;
    if (!firstBlock && !lines.empty() && rows.front().escaped &&
        withoutCarriageReturns(lines.front()).empty()) {
      between = lines.front();
      lines.erase(lines.begin());
      numbers.erase(numbers.begin());
    }
    if (lines.empty()) {
      if (rows.empty()) report(pair.answerLine, "the answer has no text");
      continue;
    }
    if (!firstBlock) emit(ended(between), pair.answerLine);
    firstBlock = false;
    for (std::size_t index = 0; index < lines.size(); ++index) {
      if (withoutCarriageReturns(lines[index]).empty()) {
        report(numbers[index],
               "an empty line would end the answer here: leave it out, or write a "
               "space for a blank row");
        continue;
      }
      emit(ended(lines[index]), numbers[index]);
    }
  }

  if (tail_.isGiven()) {
    if (const auto bytes = convertValue(tail_)) {
      if (bytes->find(kLineFeed) != std::string::npos) {
        report(tail_.line, "tail: bytes after the last line end hold no LF");
      }
      file.tail = *bytes;
    }
  }
  if (static_cast<int>(file.lines.size()) > kMaxLines) {
    report(origins[kMaxLines], "the set comes to " + std::to_string(file.lines.size()) +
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
  return file;
}

}  // namespace

std::optional<RawTextLines> compileSetSource(std::string_view source, const std::string& fileName,
                                             Diagnostics& problems) {
  return SourceCompiler(fileName, problems).compile(source);
}

}  // namespace qa98::authoring
