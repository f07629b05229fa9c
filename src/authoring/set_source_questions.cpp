/*
 * Appends the question groups and then the separator line, after the title line and before the
 * answers. Each pair's rows are cut or padded to exactly kGroupRows lines, so every group has the
 * same size. Rows that fail to convert become empty lines rather than vanishing, which keeps the
 * groups at their fixed size.
 */
#include "authoring/byte_text.h"
#include "authoring/private/set_source_parts.h"
#include "authoring/set_source_syntax.h"
#include "formats/text_records.h"

namespace qa98::authoring {

namespace {

// The line that ends the questions: "/" unless separator: gives another.
std::string separatorBytes(const SetSourceOutline& outline, SetSourceCompilation& compilation) {
  const KeyValue& separator = outline.separator;
  // Without separator:, or when its value does not convert (already reported), the line is "/", so
  // the file still has a separator line.
  if (!separator.isGiven()) return "/";
  const auto bytes = compilation.convertValue(separator);
  if (!bytes) return "/";
  compilation.checkLineBytes(*bytes, separator.line, "the separator line");
  const std::string read = withoutCarriageReturns(*bytes);
  // The value must itself begin with "/". When it does not, or when it is too long, it is reported
  // but still written as given.
  if (read.empty() || read[0] != '/') {
    compilation.report(separator.line,
                       "separator: gives the whole separator line, which begins with \"/\"");
  } else if (static_cast<int>(read.size()) > kMaxLineBytes) {
    compilation.report(separator.line, "the separator line is " + std::to_string(read.size()) +
                                           " bytes; the reader keeps " +
                                           std::to_string(kMaxLineBytes));
  }
  return *bytes;
}

}  // namespace

void buildQuestionGroups(SetSourceOutline& outline, SetSourceCompilation& compilation) {
  if (outline.pairs.empty()) {
    compilation.report(std::max(outline.lineCount, 1), "no [question] in the set");
  }
  for (QuestionPair& pair : outline.pairs) {
    auto& rows = pair.rows;
    while (!rows.empty() && isBlank(rows.back())) rows.pop_back();
    if (rows.empty()) {
      compilation.report(pair.questionLine, "the question has no text",
                         source_problems::kQuestionWithoutText);
    }
    // Rows past kGroupRows are cut after the report. Without an [answer], the message reads them
    // as the answer that is missing its header.
    if (rows.size() > kGroupRows) {
      // Rows past the fourth with no [answer] after them are most likely the answer.
      compilation.report(rows[kGroupRows].number,
                         pair.answerLine != 0
                             ? std::string("a question has at most four rows")
                             : "the [answer] is missing: the question at line " +
                                   std::to_string(pair.questionLine) + " runs on for " +
                                   std::to_string(rows.size()) +
                                   " rows, and a question has at most four; write [answer] "
                                   "before its answer's first line",
                         source_problems::kLongQuestion);
      rows.resize(kGroupRows);
    }
    for (const SourceRow& row : rows) {
      // A row that does not convert is written empty, so the group keeps its size.
      compilation.emitLine(compilation.rowBytes(row).value_or(""), row.number);
    }
    // Pads with empty lines placed at the question's line. For example, a question of 2 rows gets
    // kGroupRows - 2 empty lines.
    for (std::size_t filler = rows.size(); filler < kGroupRows; ++filler) {
      compilation.emitLine("", pair.questionLine);
    }
  }
  const int separatorLine = outline.separator.isGiven()
                                ? outline.separator.line
                                : (outline.pairs.empty() ? 1 : outline.pairs.back().questionLine);
  compilation.emitLine(separatorBytes(outline, compilation), separatorLine);
}

}  // namespace qa98::authoring
