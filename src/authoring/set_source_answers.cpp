/*
 * Appends the answer blocks after the question groups, one block for each pair that has an
 * [answer], in the order of the pairs. Blocks after the first are preceded by the empty line that
 * separates them; the builder adds it itself. An empty line inside an answer would end it for the
 * reader, so such a line is reported and left out.
 */
#include <algorithm>

#include "authoring/byte_text.h"
#include "authoring/private/set_source_parts.h"
#include "authoring/set_source_syntax.h"

namespace qa98::authoring {

void buildAnswerBlocks(SetSourceOutline& outline, SetSourceCompilation& compilation) {
  // The question line of the first pair without [answer]. Answers pair with questions by position,
  // so once this is set, every later answered pair is reported.
  int firstUnanswered = 0;
  bool firstBlock = true;
  for (QuestionPair& pair : outline.pairs) {
    if (pair.answerLine == 0) {
      if (firstUnanswered == 0) firstUnanswered = pair.questionLine;
      continue;
    }
    if (firstUnanswered != 0) {
      compilation.report(pair.answerLine,
                         "answers pair with questions in order, but the question at line " +
                             std::to_string(firstUnanswered) + " has no [answer]",
                         source_problems::kUnpairedAnswer);
    }
    auto& rows = pair.answer;
    // Blank rows are trimmed from both ends. Blank rows inside stay; only those that convert to
    // nothing but CRs are reported below.
    rows.erase(rows.begin(), std::find_if_not(rows.begin(), rows.end(), isBlank));
    while (!rows.empty() && isBlank(rows.back())) rows.pop_back();
    // Lines that do not convert are reported already and left out.
    std::vector<std::string> lines;
    std::vector<int> numbers;
    for (const SourceRow& row : rows) {
      if (auto bytes = compilation.rowBytes(row)) {
        lines.push_back(std::move(*bytes));
        numbers.push_back(row.number);
      }
    }
    // An escaped line that is empty for the reader, first in a later answer, is the empty line
    // before it as the file has it (its CRs).
    std::string between;
    // An escaped first row that holds only CRs becomes the separating line itself, so those CRs
    // are kept in place of the plain empty line.
    if (!firstBlock && !lines.empty() && rows.front().escaped &&
        withoutCarriageReturns(lines.front()).empty()) {
      between = lines.front();
      lines.erase(lines.begin());
      numbers.erase(numbers.begin());
    }
    if (lines.empty()) {
      // When rows exist but none converted, they were reported already. Only an answer with no
      // rows at all gets "no text" here.
      if (rows.empty()) {
        compilation.report(pair.answerLine, "the answer has no text",
                           source_problems::kAnswerWithoutText);
      }
      continue;
    }
    // firstBlock stays true until a block is written, so an answer that is skipped adds no
    // separating line.
    if (!firstBlock) compilation.emitLine(between, pair.answerLine);
    firstBlock = false;
    for (std::size_t index = 0; index < lines.size(); ++index) {
      if (withoutCarriageReturns(lines[index]).empty()) {
        compilation.report(numbers[index],
                           "an empty line would end the answer here: leave it out, or write a "
                           "space for a blank row",
                           source_problems::kEmptyAnswerLine);
        continue;
      }
      compilation.emitLine(lines[index], numbers[index]);
    }
  }
}

}  // namespace qa98::authoring
