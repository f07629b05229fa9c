/*
 * Reads a source line by line into an outline, with no text converted: key lines before the first
 * [question], then the rows of questions and answers sorted by their headers. OutlineReader keeps
 * the current section, and each header switches it. A misspelt header close enough to a known one
 * still switches it, so a single slip does not misfile every line after it. Once all lines are
 * read, readMode sets the compilation's escape mode and line ends from escapes: and line-ends:.
 * The later builders depend on these settings. Problems go to the compilation, capped by kind.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "authoring/cp932_text.h"
#include "authoring/private/set_source_parts.h"
#include "authoring/set_source_syntax.h"

namespace qa98::authoring {

namespace {

std::vector<std::string_view> splitSourceLines(std::string_view source) {
  std::vector<std::string_view> lines;
  while (!source.empty()) {
    const auto end = source.find('\n');
    std::string_view line = source.substr(0, end);
    // Both LF and CR LF end a line. A last line without LF still counts, and a source ending in LF
    // gives no empty last line: "a\n" gives just "a".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    source.remove_prefix(end + 1);
  }
  return lines;
}

// Letters to change, add or drop to make one word the other, in any case.
std::size_t editDistance(std::string_view from, std::string_view to) {
  const auto lower = [](char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                                : character;
  };
  // Single-row edit distance. row[column] holds the distance from the first `line` letters of
  // `from` to the first `column` letters of `to`, and diagonal keeps the previous row's value at
  // column - 1. For example, "Abc" to "abd" is 1, because case is ignored and c to d is one
  // change.
  std::vector<std::size_t> row(to.size() + 1);
  for (std::size_t column = 0; column < row.size(); ++column) row[column] = column;
  for (std::size_t line = 1; line <= from.size(); ++line) {
    std::size_t diagonal = row[0];
    row[0] = line;
    for (std::size_t column = 1; column <= to.size(); ++column) {
      const std::size_t above = row[column];
      const bool same = lower(from[line - 1]) == lower(to[column - 1]);
      row[column] = std::min({above + 1, row[column - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row.back();
}

// A misspelt header this close to a known one is read as that one, so that one slip gives one
// message rather than a message for every line after it.
constexpr std::size_t kMisspellingDistance = 2;

class OutlineReader {
 public:
  OutlineReader(SetSourceOutline& outline, SetSourceCompilation& compilation)
      : outline_(outline), compilation_(compilation) {}

  void readLine(std::string_view line, int number);
  void readMode();

 private:
  void readKey(std::string_view line, int number);
  void readHeader(std::string_view header, int number);

  SetSourceOutline& outline_;
  SetSourceCompilation& compilation_;
  // Lines before any header belong to the title section and are read as keys.
  enum class Section { title, question, answer } section_ = Section::title;
};

void OutlineReader::readLine(std::string_view line, int number) {
  // A line is a comment only when "#" is its very first byte.
  if (!line.empty() && line[0] == '#') return;
  const bool escaped = !line.empty() && line[0] == '\\';
  // An escaped line is never a header or a key: word stays empty for it.
  const std::string_view word = escaped ? std::string_view() : trimmed(line);
  if (!escaped && looksLikeHeader(word)) {
    readHeader(word, number);
    return;
  }
  // Blank lines in the title section are skipped; escaped text there is reported and dropped.
  if (section_ == Section::title) {
    if (escaped) {
      compilation_.report(number, "text before the first [question]",
                          source_problems::kTextBeforeQuestion);
    } else if (!word.empty()) {
      readKey(line, number);
    }
    return;
  }
  // pairs is not empty here. The question and answer sections are only entered after a [question]
  // has pushed a pair.
  auto& pair = outline_.pairs.back();
  auto& rows = section_ == Section::question ? pair.rows : pair.answer;
  rows.push_back({line, number, escaped});
}

void OutlineReader::readHeader(std::string_view header, int number) {
  if (header != kQuestionHeader && header != kAnswerHeader) {
    const std::size_t toQuestion = editDistance(header, kQuestionHeader);
    const std::size_t toAnswer = editDistance(header, kAnswerHeader);
    // On a tie, the nearest header is [question].
    const std::string_view nearest = toQuestion <= toAnswer ? kQuestionHeader : kAnswerHeader;
    compilation_.report(number,
                        "unknown header " + std::string(header) + ": did you mean " +
                            std::string(nearest) +
                            "? (begin a line of text that looks like a header with \\)",
                        source_problems::kUnknownHeader);
    // A header more than kMisspellingDistance from both known headers is reported and otherwise
    // ignored, so the section does not change.
    if (std::min(toQuestion, toAnswer) > kMisspellingDistance) return;
    header = nearest;
  }
  auto& pairs = outline_.pairs;
  if (header == kQuestionHeader) {
    pairs.push_back({});
    pairs.back().questionLine = number;
    section_ = Section::question;
    return;
  }
  // An [answer] outside a question is reported, and the section falls back to title. The lines up
  // to the next [question] are then read as keys.
  if (section_ != Section::question) {
    compilation_.report(number, "[answer] must follow a [question]",
                        source_problems::kAnswerWithoutQuestion);
    section_ = Section::title;
    return;
  }
  pairs.back().answerLine = number;
  section_ = Section::answer;
}

void OutlineReader::readKey(std::string_view line, int number) {
  const KeyLine keyLine = splitKeyLine(line);
  if (keyLine.key.empty()) {
    compilation_.report(number, "expected \"key: value\" or [question]",
                        source_problems::kNotKeyOrHeader);
    return;
  }
  // A 1-based column counted in characters up to the value, so conversion problems point at the
  // character the author sees.
  const int column = countCharacters(line.substr(0, keyLine.valueOffset)) + 1;
  const auto take = [&](KeyValue& slot, std::string_view value) {
    if (slot.isGiven()) {
      compilation_.report(number,
                          std::string(keyLine.key) + ": is given twice (first at line " +
                              std::to_string(slot.line) + ")",
                          source_problems::kKeyGivenTwice);
    }
    // A key given twice keeps its later value; the message names the line of the first.
    slot = {value, number, column};
  };
  for (std::size_t index = 0; index < outline_.columns.size(); ++index) {
    if (keyLine.key == kTitleKeys[index]) {
      // Trailing blanks of a column are its padding; the hidden bytes are kept as written.
      take(outline_.columns[index], index < 3 ? trimmed(keyLine.value) : keyLine.value);
      return;
    }
  }
  const std::pair<std::string_view, KeyValue*> others[] = {{kRawTitleKey, &outline_.rawTitle},
                                                           {kEscapesKey, &outline_.escapes},
                                                           {kLineEndsKey, &outline_.lineEnds},
                                                           {kSeparatorKey, &outline_.separator},
                                                           {kTailKey, &outline_.tail}};
  for (const auto& [key, slot] : others) {
    if (keyLine.key == key) {
      take(*slot, keyLine.value);
      return;
    }
  }
  compilation_.report(number,
                      "unknown key \"" + std::string(keyLine.key) +
                          "\": the title is given by title:, subtitle:, note:, hidden: "
                          "or raw-title:",
                      source_problems::kUnknownKey);
}

void OutlineReader::readMode() {
  if (outline_.escapes.isGiven()) {
    if (trimmed(outline_.escapes.text) == kEscapesOn) {
      compilation_.mode = EscapeMode::on;
    } else {
      // Any value other than "on" is reported, and the mode stays off.
      compilation_.report(outline_.escapes.line, "escapes: takes \"on\"");
    }
  }
  if (outline_.lineEnds.isGiven()) {
    const std::string_view value = trimmed(outline_.lineEnds.text);
    // Line ends stay CR LF unless the value is LF. Any value other than the two is reported.
    if (value == kLineEndsLf) {
      compilation_.endsWithCarriageReturn = false;
    } else if (value != kLineEndsCrLf) {
      compilation_.report(outline_.lineEnds.line, "line-ends: takes \"CR LF\" or \"LF\"");
    }
  }
}

}  // namespace

SetSourceOutline readSetSourceOutline(std::string_view source, SetSourceCompilation& compilation) {
  SetSourceOutline outline;
  OutlineReader reader(outline, compilation);
  const auto lines = splitSourceLines(source);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    reader.readLine(lines[index], static_cast<int>(index) + 1);
  }
  outline.lineCount = static_cast<int>(lines.size());
  // Runs after every line is read, so escapes: and line-ends: take effect wherever they stand
  // among the keys.
  reader.readMode();
  return outline;
}

}  // namespace qa98::authoring
