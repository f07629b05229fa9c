/*
 * Converts source text in the compilation's escape mode, reports character problems at their line
 * and column, checks converted lines for bytes the reader would split on, and appends lines with
 * their source line. mode and endsWithCarriageReturn are set by readSetSourceOutline, and they
 * must be set before any of these run.
 */
#include <string>

#include "authoring/byte_text.h"
#include "authoring/private/set_source_parts.h"
#include "formats/text_records.h"

namespace qa98::authoring {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';

}  // namespace

std::optional<std::string> SetSourceCompilation::convert(std::string_view text, int line,
                                                         int column) {
  Cp932Text converted = readSourceText(text, column, mode);
  reportCharacterProblems(converted, fileName_, line, problems_);
  // Any character problem discards the whole piece. Callers get nothing rather than partly
  // converted bytes.
  if (!converted.problems.empty()) return std::nullopt;
  return std::move(converted.bytes);
}

void SetSourceCompilation::checkLineBytes(std::string_view bytes, int line, const char* what) {
  if (bytes.find(kLineFeed) != std::string_view::npos) {
    report(line, std::string("a LF would end ") + what + " there", source_problems::kLineEndInText);
  }
  if (bytes.find('\0') != std::string_view::npos) {
    report(line, std::string("a NUL byte would end the text of ") + what + " for the reader",
           source_problems::kLineEndInText);
  }
}

std::optional<std::string> SetSourceCompilation::rowBytes(const SourceRow& row) {
  // Without escapes the "\" that makes a line text is dropped; with them it begins an escape.
  const bool dropMarker = row.escaped && mode == EscapeMode::off;
  // With the marker dropped, the text starts at column 2, so problems point at the right
  // character. With escapes on, the "\" stays and is read as an escape.
  const auto bytes = convert(row.line.substr(dropMarker ? 1 : 0), row.number, dropMarker ? 2 : 1);
  if (!bytes) return std::nullopt;
  checkLineBytes(*bytes, row.number, "the line");
  // Length and a leading "/" are judged with CRs removed, as the reader sees the line. For
  // example, "abc\r\r" counts as 3 bytes.
  const std::string read = withoutCarriageReturns(*bytes);
  if (static_cast<int>(read.size()) > kMaxLineBytes) {
    report(row.number,
           "the line is " + std::to_string(read.size()) + " bytes in Shift-JIS; at most " +
               std::to_string(kMaxLineBytes) + " fit on the screen",
           source_problems::kLongLine);
  }
  if (!read.empty() && read[0] == '/') {
    report(row.number, "a line beginning with \"/\" would be read as the separator line",
           source_problems::kSlashLine);
  }
  // Bytes with reported problems are still returned, so the line keeps its place in the file. The
  // errors fail the compile anyway.
  return *bytes;
}

void SetSourceCompilation::emitLine(std::string bytes, int sourceLine) {
  // line-ends: LF clears endsWithCarriageReturn. The title line goes through emitTitleLine instead
  // and gets its CR whatever the mode.
  if (endsWithCarriageReturn) bytes += kCarriageReturn;
  file.lines.push_back(std::move(bytes));
  origins.push_back(sourceLine);
}

void SetSourceCompilation::emitTitleLine(std::string bytes, int sourceLine) {
  file.lines.push_back(std::move(bytes) + kCarriageReturn);
  origins.push_back(sourceLine);
}

}  // namespace qa98::authoring
