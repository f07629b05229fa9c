/*
 * Compiles captions.txt into a CaptionsSource and writes one back as text. compileCaptions hands
 * the text to a one-use CaptionsCompiler. The compiler splits the text into lines and reads the
 * key lines after the third one first, so that an escapes: line governs every caption and value.
 * It then converts the three captions and the kept keys to Shift-JIS. Any diagnostic that reaches
 * the caller's list during the run makes the result empty. writeCaptions does the reverse and uses
 * escapes only when plain text cannot hold some value.
 */
#include "authoring/captions_source.h"

#include <vector>

#include "authoring/set_source_syntax.h"
#include "authoring/source_text.h"

namespace qa98::authoring {

namespace {

// Indexed by caption. compile gets the index back from the key's last digit.
constexpr std::string_view kUnreadKeys[kCaptionCount] = {"unread-1", "unread-2", "unread-3"};

constexpr DiagnosticKind kOtherProblems{"problems"};
constexpr DiagnosticKind kExtraLines{"lines after the three captions"};

// Strips a leading byte order mark, splits at LF and drops one CR before each LF. A final LF adds
// no empty line, so "a\nb\n" gives two lines while "a\n\nb" gives three, with an empty middle one.
std::vector<std::string_view> lines(std::string_view text) {
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  std::vector<std::string_view> result;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    result.push_back(line);
  }
  return result;
}

class CaptionsCompiler {
 public:
  CaptionsCompiler(const std::string& fileName, Diagnostics& problems)
      : fileName_(fileName), kept_(problems) {}

  std::optional<CaptionsSource> compile(std::string_view text);

 private:
  void report(int line, std::string message, const DiagnosticKind& kind = kOtherProblems) {
    problems_.add(kind, {fileName_, line, std::move(message)});
  }
  std::optional<std::string> convert(std::string_view text, int line, int column);
  void readExtraLine(std::string_view line, int number);

  const std::string& fileName_;
  // Must stay declared before problems_: members are built in declaration order, and problems_ is
  // built on kept_.
  Diagnostics& kept_;
  CappedDiagnostics problems_{kept_};
  EscapeMode mode_ = EscapeMode::off;
  // Key lines after the captions, read once the escape mode is known.
  struct KeyAt {
    KeyLine key;
    std::string_view line;
    int number;
  };
  std::vector<KeyAt> keys_;
  CaptionsSource source_;
};

// Returns nothing when any character of the piece is a problem. The problems are reported at
// `line`, with columns counted from `column`.
std::optional<std::string> CaptionsCompiler::convert(std::string_view text, int line, int column) {
  Cp932Text bytes = readSourceText(text, column, mode_);
  reportCharacterProblems(bytes, fileName_, line, problems_);
  if (!bytes.problems.empty()) return std::nullopt;
  return std::move(bytes.bytes);
}

// Blank lines are skipped. An escapes: line takes effect at once, while the other known keys are
// only kept, to be converted once every extra line has been read.
void CaptionsCompiler::readExtraLine(std::string_view line, int number) {
  if (trimmed(line).empty()) return;
  const KeyLine key = splitKeyLine(line);
  if (key.key == kEscapesKey) {
    if (trimmed(key.value) == kEscapesOn) {
      mode_ = EscapeMode::on;
    } else {
      report(number, "escapes: takes \"on\"");
    }
    return;
  }
  bool known = key.key == kTailKey;
  for (const std::string_view unreadKey : kUnreadKeys) known = known || key.key == unreadKey;
  if (!known) {
    report(number,
           "only three captions: program title, question label, answer label (after them: "
           "escapes:, unread-1: to unread-3: and tail:)",
           kExtraLines);
    return;
  }
  keys_.push_back({key, line, number});
}

std::optional<CaptionsSource> CaptionsCompiler::compile(std::string_view text) {
  // Taken first, so that only this run's diagnostics, count lines included, decide the result.
  const std::size_t problemsBefore = kept_.size();
  const std::vector<std::string_view> all = lines(text);
  for (std::size_t index = kCaptionCount; index < all.size(); ++index) {
    readExtraLine(all[index], static_cast<int>(index) + 1);
  }
  for (std::size_t index = 0; index < all.size() && index < kCaptionCount; ++index) {
    const int number = static_cast<int>(index) + 1;
    auto bytes = convert(all[index], number, 1);
    if (!bytes) continue;
    // These checks only report: the caption is still stored, but compile returns nothing because
    // kept_ grew.
    if (bytes->find('\r') != std::string::npos) report(number, "a CR would end the caption there");
    if (bytes->find('\0') != std::string::npos) {
      report(number, "a NUL byte would end the caption for the reader");
    }
    if (static_cast<int>(bytes->size()) > kMaxCaptionBytes) {
      report(number, "the caption is " + std::to_string(bytes->size()) +
                         " bytes in Shift-JIS; at most " + std::to_string(kMaxCaptionBytes) +
                         " are kept");
    }
    source_.captions[index] = std::move(*bytes);
  }
  // Keys are applied in file order, so the last line of a repeated key wins.
  for (const KeyAt& at : keys_) {
    const int column = static_cast<int>(at.key.valueOffset) + 1;
    const auto bytes = convert(at.key.value, at.number, column);
    if (!bytes) continue;
    if (at.key.key == kTailKey) {
      source_.unread.tail = *bytes;
      continue;
    }
    // unread-1 gives index 0 and unread-3 gives index 2. readExtraLine admits no other unread key.
    const auto caption = static_cast<std::size_t>(at.key.key.back() - '1');
    if (bytes->size() != 2) {
      report(at.number, std::string(at.key.key) + ": gives the two bytes after the caption's CR");
      continue;
    }
    source_.unread.afterCaptions[caption] = {static_cast<std::uint8_t>((*bytes)[0]),
                                             static_cast<std::uint8_t>((*bytes)[1])};
  }
  problems_.addCountLines();
  if (kept_.size() != problemsBefore) return std::nullopt;
  return source_;
}

// Returns nothing when any caption or value cannot be written in `mode`. Only the unread pairs
// that differ from a default UnreadImageBytes, and a non-empty tail, are written.
std::optional<std::string> writeIn(const CaptionsSource& source, EscapeMode mode) {
  std::string text;
  for (const std::string& caption : source.captions) {
    const auto line = writeSourceText(caption, mode);
    if (!line) return std::nullopt;
    text += *line + "\n";
  }
  if (mode == EscapeMode::on)
    text += std::string(kEscapesKey) + ": " + std::string(kEscapesOn) + "\n";
  const UnreadImageBytes ours;
  for (int caption = 0; caption < kCaptionCount; ++caption) {
    const auto& pair = source.unread.afterCaptions[caption];
    if (pair == ours.afterCaptions[caption]) continue;
    const auto value = writeSourceValue(std::string(pair.begin(), pair.end()), mode);
    if (!value) return std::nullopt;
    text += std::string(kUnreadKeys[caption]) + ": " + *value + "\n";
  }
  if (!source.unread.tail.empty()) {
    const auto value = writeSourceValue(source.unread.tail, mode);
    if (!value) return std::nullopt;
    text += std::string(kTailKey) + ": " + *value + "\n";
  }
  return text;
}

}  // namespace

std::optional<CaptionsSource> compileCaptions(std::string_view text, const std::string& fileName,
                                              Diagnostics& problems) {
  return CaptionsCompiler(fileName, problems).compile(text);
}

std::string writeCaptions(const CaptionsSource& source) {
  // Escapes off when everything fits, else on. The result is an empty string when neither mode
  // works.
  if (auto text = writeIn(source, EscapeMode::off)) return *text;
  return writeIn(source, EscapeMode::on).value_or("");
}

}  // namespace qa98::authoring
