/*
 * Checks a stored text file or image file, after decoding it with the text key, against what the
 * reader would do with it. For text, a TextChecker splits the bytes at LF and stops at anything
 * the reader refuses. It then checks the title line, each later line, and how the question groups
 * and answer blocks are laid out. Its results are sorted by line. For images, checkImageFile walks
 * the three CR-ended captions and measures the pattern data after them. Both use
 * warnOfConsoleEffects.
 */
#include "authoring/data_check.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "authoring/byte_text.h"
#include "authoring/console_effects.h"
#include "authoring/cp932_text.h"
#include "authoring/set_source.h"
#include "common/shift_jis.h"
#include "formats/data_keys.h"
#include "formats/image_format.h"
#include "formats/text_format.h"
#include "formats/text_records.h"

namespace qa98::authoring {

namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;

std::string hexByte(std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

// Drops every CR, not only the one before the LF.
std::string withoutCarriageReturns(std::string_view line) {
  std::string kept;
  std::copy_if(line.begin(), line.end(), std::back_inserter(kept),
               [](char byte) { return byte != '\r'; });
  return kept;
}

constexpr DiagnosticKind kOtherProblems{"problems"};
constexpr DiagnosticKind kConsoleEffects{"lines holding bytes the console acts on"};
constexpr DiagnosticKind kNotShiftJis{"lines that are not Shift-JIS text"};
constexpr DiagnosticKind kLongLines{"lines longer than the reader keeps"};
constexpr DiagnosticKind kNulLines{"lines holding a NUL byte"};
constexpr DiagnosticKind kEmptyLines{"empty lines in the wrong place"};

// One warning for the bytes of a text that the console acts on, naming the first of them.
void warnOfConsoleEffects(std::string_view text, const std::string& fileName, int line,
                          const std::string& what, CappedDiagnostics& problems) {
  // Past the cap, a line with any effect still adds an empty-message warning, so the line is still
  // counted under its kind without building a description.
  if (!problems.wouldKeep(kConsoleEffects, fileName)) {
    if (consoleEffects(text, 0).count > 0) {
      problems.add(kConsoleEffects, {fileName, line, "", Severity::warning});
    }
    return;
  }
  const ConsoleEffects effects = consoleEffects(text, kShownOfAKind);
  if (effects.count == 0) return;
  std::string message = what + " holds bytes the console acts on:";
  for (std::size_t index = 0; index < effects.shown.size(); ++index) {
    message += (index == 0 ? " " : "; ") + effects.shown[index];
  }
  // For example, 7 effects with 3 shown end the message with "; and 4 more".
  if (effects.count > effects.shown.size()) {
    message += "; and " + countWithCommas(effects.count - effects.shown.size()) + " more";
  }
  problems.add(kConsoleEffects, {fileName, line, message, Severity::warning});
}

class TextChecker {
 public:
  TextChecker(const std::string& fileName, Diagnostics& problems)
      : fileName_(fileName), problems_(problems) {}

  // Call check, then finish: finish adds the count lines for problems past the caps.
  void check(const std::vector<std::uint8_t>& decoded);
  void finish() { problems_.addCountLines(); }

 private:
  void report(int line, std::string message, const DiagnosticKind& kind = kOtherProblems) {
    problems_.add(kind, {fileName_, line, std::move(message)});
  }
  void warn(int line, std::string message, const DiagnosticKind& kind = kOtherProblems) {
    problems_.add(kind, {fileName_, line, std::move(message), Severity::warning});
  }
  void warnOfConsoleEffects(std::string_view text, int line, const std::string& what) {
    authoring::warnOfConsoleEffects(text, fileName_, line, what, problems_);
  }
  void checkTitle(std::string_view raw);
  void checkLine(std::string_view text, int line);
  void checkLayout(const std::vector<std::string>& lines);

  const std::string& fileName_;
  CappedDiagnostics problems_;
};

void TextChecker::check(const std::vector<std::uint8_t>& decoded) {
  if (decoded.empty()) {
    report(1, "the file is empty: the reader refuses it");
    return;
  }
  if (!isAcceptableFirstByte(decoded[0])) {
    report(1, "the first byte is " + hexByte(decoded[0]) +
                  ": the reader refuses a file that does not begin with 0x81 or above "
                  "(a full-width character or a half-width katakana)");
    return;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(decoded.data()), decoded.size());
  std::vector<std::string_view> rawLines;
  std::size_t start = 0;
  // Only LF-ended lines are collected. start is left at the first byte after the last LF.
  for (std::size_t end;
       (end = bytes.find(static_cast<char>(kLineFeed), start)) != std::string_view::npos;
       start = end + 1) {
    rawLines.push_back(bytes.substr(start, end - start));
  }
  if (rawLines.empty()) {
    report(1, "the file has no line end: the reader refuses it");
    return;
  }
  const int lineCount = static_cast<int>(rawLines.size());
  // The readers follow a line for 64 KiB at most; past that the file is no text data.
  if (lineCount < kMaxLines) rawLines.push_back(bytes.substr(start));
  for (int index = 0; index < std::min(static_cast<int>(rawLines.size()), kMaxLines); ++index) {
    const std::size_t length = rawLines[static_cast<std::size_t>(index)].size();
    // A run this long makes the reader refuse the whole file, so nothing else is checked.
    if (length > static_cast<std::size_t>(kMaxLineRunBytes)) {
      report(index + 1, "the line runs " + std::to_string(length) +
                            " bytes without a line end, past " + std::to_string(kMaxLineRunBytes) +
                            ": the reader refuses the file");
      return;
    }
  }
  if (lineCount < kMaxLines) rawLines.pop_back();
  if (start < bytes.size()) {
    warn(lineCount + 1,
         countOf(bytes.size() - start, "byte") + " after the last line end never read");
  }
  if (lineCount > kMaxLines) {
    report(kMaxLines + 1, "the file has " + std::to_string(lineCount) +
                              " lines: the reader keeps the first " + std::to_string(kMaxLines));
  }
  checkTitle(rawLines[0]);
  // lines[0] stands in for the title so that index + 1 is the line number. Each later line is kept
  // up to its first NUL, since its text ends there.
  std::vector<std::string> lines{""};
  for (int index = 1; index < std::min(lineCount, kMaxLines); ++index) {
    const std::string text = withoutCarriageReturns(rawLines[static_cast<std::size_t>(index)]);
    checkLine(text, index + 1);
    lines.push_back(text.substr(0, text.find('\0')));
  }
  checkLayout(lines);
}

void TextChecker::checkTitle(std::string_view raw) {
  // Only the title keeps its CR here. check has already dropped the CRs of the later lines.
  if (raw.empty() || raw.back() != '\r') {
    report(1, "the title line must end with CR LF: the title reader drops the byte before the LF");
  } else {
    raw.remove_suffix(1);
  }
  if (raw.find('\0') != std::string_view::npos) report(1, "the title line holds a NUL byte");
  if (static_cast<int>(raw.size()) > kMaxTitleBytes) {
    report(1, "the title is " + std::to_string(raw.size()) + " bytes: the reader keeps " +
                  std::to_string(kMaxTitleBytes));
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(raw.data());
  // Covers columns 2 to 4, entries 1 to 3 of kTitleColumns. For each column the title reaches,
  // lengthCutAtCharacter must be able to cut at the column's first byte without splitting a
  // character.
  for (int border = 1; border < 4; ++border) {
    const int first = kTitleColumns[border].first;
    if (static_cast<int>(raw.size()) > first &&
        lengthCutAtCharacter(data, first + 1, first) != first) {
      report(1, "a double-byte character straddles the border of title column " +
                    std::to_string(border + 1) + " (bytes " + std::to_string(first) + " and " +
                    std::to_string(first + 1) + ")");
    }
  }
  if (!cp932ToUtf8(raw)) warn(1, "the title holds bytes that are not Shift-JIS text");
  warnOfConsoleEffects(raw, 1, "the title");
}

void TextChecker::checkLine(std::string_view text, int line) {
  if (static_cast<int>(text.size()) > kMaxLineBytes) {
    report(line,
           "the line is " + std::to_string(text.size()) + " bytes: the reader keeps " +
               std::to_string(kMaxLineBytes),
           kLongLines);
  }
  // The encoding and console checks are skipped for a line with a NUL.
  if (text.find('\0') != std::string_view::npos) {
    report(line, "the line holds a NUL byte: its text ends there", kNulLines);
    return;
  }
  if (!cp932ToUtf8(text))
    warn(line, "the line holds bytes that are not Shift-JIS text", kNotShiftJis);
  warnOfConsoleEffects(text, line, "the line");
}

void TextChecker::checkLayout(const std::vector<std::string>& lines) {
  const int count = static_cast<int>(lines.size());
  const auto isSeparator = [&lines](int index) { return lines[index].starts_with('/'); };
  // Index 0 is the title, so the search starts at 1.
  int separator = 1;
  while (separator < count && !isSeparator(separator)) ++separator;
  if (separator == count) {
    report(count, "no separator line (a line beginning with \"/\"): nothing would be answered");
    return;
  }
  // The lines between the title and the separator.
  const int questionLines = separator - 1;
  if (questionLines % 4 != 0) {
    report(separator + 1, "the question part has " + std::to_string(questionLines) +
                              (questionLines == 1 ? " line" : " lines") +
                              ": each question group is four lines");
  }
  // The reader fills a short last group up with empty lines.
  const int groups = (questionLines + 3) / 4;
  // 6 question lines are reported and still make 2 groups. 0 lines make 0 groups and end the
  // check.
  if (groups == 0) {
    report(separator + 1, "there is no question group before the separator line");
    return;
  }
  int blocks = 0;
  for (int index = separator + 1; index < count; ++index) {
    const int line = index + 1;
    if (isSeparator(index)) {
      report(line, "a second line beginning with \"/\": the answers end before it");
      return;
    }
    const bool empty = lines[index].empty();
    const bool previousEmpty = lines[index - 1].empty();
    // The branches are tried in order, so an empty first answer line gets only that report, even
    // when it is also the last line.
    if (empty && index == separator + 1) {
      report(line, "an empty line at the start of the answers");
    } else if (empty && previousEmpty) {
      report(line, "two empty lines in a row", kEmptyLines);
    } else if (empty && index == count - 1) {
      report(line, "an empty line at the end of the answers");
    } else if (!empty && (index == separator + 1 || previousEmpty) && ++blocks == groups + 1) {
      report(line, "answer block " + std::to_string(blocks) + " has no question group (there are " +
                       std::to_string(groups) + ")");
    }
  }
}

}  // namespace

Diagnostics checkTextFile(std::span<const std::uint8_t> stored, const std::string& fileName,
                          std::uint8_t textKey) {
  Diagnostics problems;
  TextChecker checker(fileName, problems);
  checker.check(decodeBytes(stored, textKey));
  checker.finish();
  // Stable, so problems on the same line keep the order in which they were found.
  std::stable_sort(problems.begin(), problems.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
  return problems;
}

Diagnostics checkImageFile(std::span<const std::uint8_t> stored, const std::string& fileName,
                           std::uint8_t textKey) {
  Diagnostics problems;
  const std::vector<std::uint8_t> decoded = decodeBytes(stored, textKey);
  std::size_t position = 0;
  for (int caption = 1; caption <= kCaptionCount; ++caption) {
    // Each caption starts after the previous CR and its two unread bytes: a CR at offset 10 puts
    // the next caption at 13.
    const auto begin = decoded.begin() + static_cast<std::ptrdiff_t>(position);
    const auto end = std::find(begin, decoded.end(), kCarriageReturn);
    // Without a CR the caption has no end, so the later captions and the patterns go unchecked.
    if (end == decoded.end()) {
      problems.push_back({fileName, caption,
                          "caption " + std::to_string(caption) +
                              " has no CR: the reader reads on to the end of the file and stops"});
      return problems;
    }
    const std::string text(begin, end);
    // A run past kMaxCaptionRunBytes stops the reader and ends the check. A caption only past
    // kMaxCaptionBytes is cut, so the check goes on.
    if (text.size() > static_cast<std::size_t>(kMaxCaptionRunBytes)) {
      problems.push_back({fileName, caption,
                          "caption " + std::to_string(caption) + " runs " +
                              std::to_string(text.size()) + " bytes without a CR, past " +
                              std::to_string(kMaxCaptionRunBytes) +
                              ": the reader stops with its pattern message"});
      return problems;
    }
    if (static_cast<int>(text.size()) > kMaxCaptionBytes) {
      problems.push_back({fileName, caption,
                          "caption " + std::to_string(caption) + " is " +
                              std::to_string(text.size()) + " bytes: the reader keeps " +
                              std::to_string(kMaxCaptionBytes)});
    }
    const std::string name = "caption " + std::to_string(caption);
    // A NUL ends the caption's text, so its encoding and console checks are skipped.
    if (text.find('\0') != std::string::npos) {
      problems.push_back({fileName, caption, name + " holds a NUL byte: its text ends there"});
    } else {
      if (!cp932ToUtf8(text)) {
        problems.push_back({fileName, caption, name + " is not Shift-JIS text", Severity::warning});
      }
      // Three captions: only the cap within one caption can matter.
      CappedDiagnostics capped(problems);
      warnOfConsoleEffects(text, fileName, caption, name, capped);
    }
    // The two bytes after the CR may lie past the end of a short file.
    position = std::min(static_cast<std::size_t>(end - decoded.begin()) + 3, decoded.size());
  }
  // The pattern data is everything after the third caption's two unread bytes, and 0 when the file
  // ends sooner.
  const std::size_t patternBytes = decoded.size() > position ? decoded.size() - position : 0;
  // Too little data stops the reader. Extra data is only warned of, since it is never read.
  if (patternBytes < static_cast<std::size_t>(kPatternBankBytes)) {
    problems.push_back({fileName, 0,
                        "the pattern data is " + std::to_string(patternBytes) + " bytes of " +
                            std::to_string(kPatternBankBytes) +
                            ": the reader stops with its pattern message"});
  } else if (patternBytes > static_cast<std::size_t>(kPatternBankBytes)) {
    problems.push_back(
        {fileName, 0,
         countOf(patternBytes - kPatternBankBytes, "byte") + " after the patterns never read",
         Severity::warning});
  }
  return problems;
}

}  // namespace qa98::authoring
