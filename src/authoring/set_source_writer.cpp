#include <algorithm>
#include <array>

#include "authoring/set_source.h"
#include "authoring/set_source_syntax.h"
#include "authoring/source_text.h"
#include "common/escaped_text.h"
#include "formats/text_format.h"

namespace qa98::authoring {

namespace {

bool isEmptyForReader(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char byte) { return byte == '\r'; });
}

// How the title reads as columns, or nothing when only raw-title: gives the same bytes.
std::optional<std::string> titleAsColumns(const std::string& title, EscapeMode mode) {
  std::array<std::string, 4> columns;
  for (int column = 0; column < 4; ++column) {
    const int first = kTitleColumns[column].first;
    if (static_cast<int>(title.size()) <= first) break;
    const int width = column < 3 ? kTitleColumns[column].width : kMaxTitleBytes;
    std::string bytes =
        title.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(width));
    if (column < 3) bytes = std::string(trimmed(bytes));
    columns[column] = bytes;
  }
  // The same padding as the compiler's.
  int last = -1;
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
    return std::nullopt;
  }
  std::string text;
  for (int column = 0; column < 4; ++column) {
    if (columns[column].empty()) continue;
    const auto written = writeSourceText(columns[column], mode);
    if (!written) return std::nullopt;
    text += std::string(kTitleKeys[column]) + ": " + *written + "\n";
  }
  return text;
}

// The source of a file whose title line ends with CR LF, in one escape mode; nothing when the
// mode cannot write it.
class SourceWriter {
 public:
  SourceWriter(const RawTextLines& file, EscapeMode mode) : file_(file), mode_(mode) {
    const auto& lines = file.lines;
    endsWithCarriageReturn_ =
        std::all_of(lines.begin() + 1, lines.end(),
                    [](const std::string& line) { return line.ends_with('\r'); });
    for (std::size_t index = 1; index < lines.size(); ++index) {
      texts_.push_back(endsWithCarriageReturn_ ? lines[index].substr(0, lines[index].size() - 1)
                                               : lines[index]);
    }
  }

  std::optional<std::string> write(const std::string& fileName);

 private:
  bool add(const std::optional<std::string>& text) {
    if (!text) return false;
    source_ += *text + "\n";
    return true;
  }
  bool addKey(std::string_view key, std::string_view bytes) {
    const auto value = writeSourceValue(bytes, mode_);
    return value && add(std::string(key) + ": " + *value);
  }
  bool writeGroups(std::size_t separator);

  const RawTextLines& file_;
  EscapeMode mode_;
  bool endsWithCarriageReturn_ = true;
  std::vector<std::string> texts_;  // lines 1 on, without the CR their line end has by default
  std::string source_;
};

std::optional<std::string> SourceWriter::write(const std::string& fileName) {
  add("# " + escapedForTerminal(fileName));
  if (mode_ == EscapeMode::on) add(std::string(kEscapesKey) + ": " + std::string(kEscapesOn));
  if (!endsWithCarriageReturn_) add(std::string(kLineEndsKey) + ": " + std::string(kLineEndsLf));
  const std::string& titleLine = file_.lines[0];
  const std::string title = titleLine.substr(0, titleLine.size() - 1);
  const auto columns = titleAsColumns(title, mode_);
  if (columns) {
    source_ += *columns;
  } else if (!addKey(kRawTitleKey, title)) {
    return std::nullopt;
  }
  const auto separator = std::find_if(texts_.begin(), texts_.end(), [](const std::string& text) {
    return text.find_first_not_of('\r') != std::string::npos &&
           text[text.find_first_not_of('\r')] == '/';
  });
  if (separator != texts_.end() && *separator != "/" && !addKey(kSeparatorKey, *separator)) {
    return std::nullopt;
  }
  if (!file_.tail.empty() && !addKey(kTailKey, file_.tail)) return std::nullopt;
  if (!writeGroups(static_cast<std::size_t>(separator - texts_.begin()))) return std::nullopt;
  return source_;
}

// Question groups and their answer blocks; `separator` indexes texts_.
bool SourceWriter::writeGroups(std::size_t separator) {
  std::size_t answer = separator + 1;
  std::string between;  // the empty line before the next answer block, without its default CR
  bool firstBlock = true;
  for (std::size_t group = 0; group + kGroupRows <= separator; group += kGroupRows) {
    source_ += "\n";
    add(std::string(kQuestionHeader));
    // Rows that are empty as the line end makes them by default are the filling.
    std::size_t rows = kGroupRows;
    while (rows > 0 && texts_[group + rows - 1].empty()) --rows;
    for (std::size_t row = 0; row < rows; ++row) {
      if (!add(writeSourceRow(texts_[group + row], mode_))) return false;
    }
    if (rows == 0) add("\\");  // a group of four empty rows
    if (answer >= texts_.size()) continue;
    add(std::string(kAnswerHeader));
    if (!firstBlock && !between.empty() && !add(writeSourceRow(between, mode_))) return false;
    firstBlock = false;
    while (answer < texts_.size() && !isEmptyForReader(texts_[answer])) {
      if (!add(writeSourceRow(texts_[answer++], mode_))) return false;
    }
    if (answer < texts_.size()) between = texts_[answer++];
  }
  return true;
}

}  // namespace

std::optional<std::string> writeSetSource(const RawTextLines& file, const std::string& fileName) {
  if (file.lines.empty() || !file.lines[0].ends_with('\r')) return std::nullopt;
  // Escapes only where the file needs them.
  for (const EscapeMode mode : {EscapeMode::off, EscapeMode::on}) {
    if (auto source = SourceWriter(file, mode).write(fileName)) return source;
  }
  return std::nullopt;
}

}  // namespace qa98::authoring
