#pragma once
// The compiler of a set's source in parts: the outline of the source (its keys, questions and
// answers, read line by line), then one builder for each part of the data file it makes (the
// title line; the question groups and the separator; the answer blocks), all on one
// compilation that converts text in the source's escape mode and collects the problems.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/diagnostics.h"
#include "authoring/source_text.h"
#include "formats/text_format.h"

namespace qa98::authoring {

// A row of a question or a line of an answer, as the source gives it.
struct SourceRow {
  std::string_view line;  // the whole source line
  int number;
  bool escaped;  // begins with "\": never blank, never markup
};

// An empty row or one of blanks alone, unless escaped.
bool isBlank(const SourceRow& row);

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

// What the lines of a source say, before any text is converted.
struct SetSourceOutline {
  std::array<KeyValue, 4> columns;  // title:, subtitle:, note:, hidden:
  KeyValue rawTitle;
  KeyValue escapes;
  KeyValue lineEnds;
  KeyValue separator;
  KeyValue tail;
  std::vector<QuestionPair> pairs;
  int lineCount = 0;
};

// The kinds of problem a source can have on line after line, each capped on its own.
namespace source_problems {
inline constexpr DiagnosticKind kOther{"problems"};
inline constexpr DiagnosticKind kNotKeyOrHeader{
    "lines that are neither \"key: value\" nor a header"};
inline constexpr DiagnosticKind kUnknownKey{"unknown keys"};
inline constexpr DiagnosticKind kUnknownHeader{"unknown headers"};
inline constexpr DiagnosticKind kKeyGivenTwice{"keys given twice"};
inline constexpr DiagnosticKind kTextBeforeQuestion{"lines of text before the first [question]"};
inline constexpr DiagnosticKind kAnswerWithoutQuestion{"[answer] lines without a [question]"};
inline constexpr DiagnosticKind kQuestionWithoutText{"questions without text"};
inline constexpr DiagnosticKind kLongQuestion{"questions of more than four rows"};
inline constexpr DiagnosticKind kAnswerWithoutText{"answers without text"};
inline constexpr DiagnosticKind kUnpairedAnswer{"answers after a question without [answer]"};
inline constexpr DiagnosticKind kEmptyAnswerLine{"empty lines inside answers"};
inline constexpr DiagnosticKind kLongLine{"lines too long for the screen"};
inline constexpr DiagnosticKind kSlashLine{"lines beginning with \"/\""};
inline constexpr DiagnosticKind kLineEndInText{"lines holding a LF or a NUL byte"};
}  // namespace source_problems

class SetSourceCompilation {
 public:
  SetSourceCompilation(const std::string& fileName, Diagnostics& problems)
      : fileName_(fileName), problems_(problems) {}

  void report(int line, std::string message, const DiagnosticKind& kind = source_problems::kOther) {
    problems_.add(kind, {fileName_, line, std::move(message)});
  }
  // The count lines of the problems past the cap.
  void finish() { problems_.addCountLines(); }
  // Shift-JIS for a piece of a source line starting at `column`; nothing when a character
  // does not convert (reported).
  std::optional<std::string> convert(std::string_view text, int line, int column);
  std::optional<std::string> convertValue(const KeyValue& value) {
    return convert(value.text, value.line, value.column);
  }
  // A row or answer line as the file holds it, checked against what a line can hold.
  std::optional<std::string> rowBytes(const SourceRow& row);
  // Bytes that escapes can give but a line cannot hold.
  void checkLineBytes(std::string_view bytes, int line, const char* what);

  // Adds a line to the file with the line end of the source's mode; `sourceLine` places the
  // 150-line limit.
  void emitLine(std::string bytes, int sourceLine);
  // The title line, which always ends with CR LF: the title reader drops the byte before the LF.
  void emitTitleLine(std::string bytes, int sourceLine);

  EscapeMode mode = EscapeMode::off;
  bool endsWithCarriageReturn = true;
  RawTextLines file;
  std::vector<int> origins;  // the source line of each line of `file`

 private:
  const std::string& fileName_;
  CappedDiagnostics problems_;
};

// Reads the lines of a source (without its byte order mark) into keys, questions and answers,
// and sets the compilation's escape mode and line ends.
SetSourceOutline readSetSourceOutline(std::string_view source, SetSourceCompilation& compilation);

void buildTitleLine(const SetSourceOutline& outline, SetSourceCompilation& compilation);
void buildQuestionGroups(SetSourceOutline& outline, SetSourceCompilation& compilation);
void buildAnswerBlocks(SetSourceOutline& outline, SetSourceCompilation& compilation);

}  // namespace qa98::authoring
