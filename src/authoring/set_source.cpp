/*
 * Compiles a set's source into the lines of a text data file. It reads the outline, then runs each
 * part builder on one compilation in a fixed order: title line, question groups with separator,
 * answer blocks, tail, and then the line-count check. The order matters because the builders
 * append to compilation.file in file order, and origins records the source line of each appended
 * line. The file also recognizes a file that holds a source where a data file was expected, and
 * phrases the message for it.
 */
#include "authoring/set_source.h"

#include <algorithm>

#include "authoring/private/set_source_parts.h"
#include "authoring/set_source_syntax.h"
#include "common/utf8.h"
#include "formats/text_records.h"

namespace qa98::authoring {

namespace {

// Bytes after the last line end, which no reader reads.
void takeTail(const SetSourceOutline& outline, SetSourceCompilation& compilation) {
  if (!outline.tail.isGiven()) return;
  if (const auto bytes = compilation.convertValue(outline.tail)) {
    // A LF here would start another line for a reader, so it is reported. The bytes are still
    // stored, and the error keeps compileSetSource from returning the file.
    if (bytes->find('\n') != std::string::npos) {
      compilation.report(outline.tail.line, "tail: bytes after the last line end hold no LF");
    }
    compilation.file.tail = *bytes;
  }
}

void checkLineCount(SetSourceCompilation& compilation) {
  const auto& lines = compilation.file.lines;
  if (static_cast<int>(lines.size()) <= kMaxLines) return;
  // origins has one entry per line of the file, so index kMaxLines exists whenever the size check
  // fails. It is the source line of the first line past the limit.
  compilation.report(compilation.origins[kMaxLines],
                     "the set comes to " + std::to_string(lines.size()) +
                         " lines; a text data file holds at most " + std::to_string(kMaxLines));
}

}  // namespace

bool isBlank(const SourceRow& row) {
  return !row.escaped && trimmed(row.line).empty();
}

std::optional<RawTextLines> compileSetSource(std::string_view source, const std::string& fileName,
                                             Diagnostics& problems) {
  // The caller's list may already hold diagnostics. Only the ones added from here on decide the
  // result and get sorted.
  const std::size_t problemsBefore = problems.size();
  // A byte order mark that some editors put first is not text.
  if (source.starts_with(kUtf8ByteOrderMark)) source.remove_prefix(kUtf8ByteOrderMark.size());
  SetSourceCompilation compilation(fileName, problems);
  SetSourceOutline outline = readSetSourceOutline(source, compilation);
  buildTitleLine(outline, compilation);
  buildQuestionGroups(outline, compilation);
  buildAnswerBlocks(outline, compilation);
  takeTail(outline, compilation);
  checkLineCount(compilation);
  // Runs after every check, so that the count lines for kinds past the cap are in the list before
  // it is sorted.
  compilation.finish();
  // Any diagnostic added by this compile, of whatever severity, means no file is returned.
  if (problems.size() == problemsBefore) return std::move(compilation.file);
  // In the order of the source, whatever order the checks ran in.
  std::stable_sort(problems.begin() + static_cast<std::ptrdiff_t>(problemsBefore), problems.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
  return std::nullopt;
}

bool looksLikeSetSource(std::string_view bytes) {
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
  bool titled = false;
  // Stops at the first line whose key is the first title key or the raw-title key. A last line
  // without LF is taken whole, because substr to npos takes the rest.
  for (std::string_view rest = bytes; !rest.empty() && !titled;) {
    const std::size_t end = rest.find('\n');
    const std::string_view key = splitKeyLine(rest.substr(0, end)).key;
    titled = key == kTitleKeys[0] || key == kRawTitleKey;
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  if (!titled) return false;
  // Only after a title line is found must every byte decode as well-formed UTF-8.
  while (!bytes.empty()) {
    const Utf8Character character = decodeUtf8(bytes);
    if (!character.wellFormed) return false;
    bytes.remove_prefix(character.length);
  }
  return true;
}

std::string setSourceInPlaceOfDataFile(const std::string& fileName) {
  // Without a '/', npos + 1 wraps to 0 and the whole name is used. For example, "sets/qa1.dat"
  // gives "qa1.dat".
  const std::string name = fileName.substr(fileName.find_last_of('/') + 1);
  return "is the source of a set (UTF-8 text with title:), not a text data file: give it "
         "another name, such as " +
         name + ".qa, and pack it with qa98pack text " + name + ".qa -o " + name;
}

}  // namespace qa98::authoring
