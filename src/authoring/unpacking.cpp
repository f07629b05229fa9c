/*
 * Turns a stored data file back into a source: a text file into a set source, and an image file
 * into caption text and portraits. Each path first builds what the readers take from the file and
 * writes a source from that. It then compiles the source again and compares the result with that
 * view; any failure or mismatch is refused with the errors check finds. For text files, the notes
 * on dropped bytes are gathered apart and added only when unpacking succeeds; notes for image
 * captions go straight to `diagnostics`.
 */
#include "authoring/unpacking.h"

#include <algorithm>
#include <memory>

#include "authoring/byte_text.h"
#include "authoring/captions_source.h"
#include "authoring/data_check.h"
#include "authoring/set_source.h"
#include "formats/data_keys.h"
#include "formats/text_format.h"

namespace qa98::authoring {

namespace {

constexpr char kCarriageReturn = '\r';

// Every CR is removed, so that a stored line can be compared with the reader's line, which holds
// none.
std::string withoutCarriageReturns(std::string_view bytes) {
  std::string kept;
  std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(kept),
               [](char byte) { return byte != kCarriageReturn; });
  return kept;
}

// The errors of check, which say why a file cannot be unpacked; one line when it finds none.
enum class DataFileKind { text, image };

void refuse(std::span<const std::uint8_t> stored, const std::string& fileName, DataFileKind kind,
            Diagnostics& diagnostics) {
  Diagnostics found = kind == DataFileKind::image ? checkImageFile(stored, fileName)
                                                  : checkTextFile(stored, fileName);
  std::erase_if(found, [](const Diagnostic& found) { return found.severity != Severity::error; });
  if (found.empty()) found.push_back({fileName, 0, "cannot be written as a source"});
  diagnostics.insert(diagnostics.end(), found.begin(), found.end());
}

// What the readers read of a text data file, with the file's own bytes wherever they keep
// everything; each cut a note.
RawTextLines readerView(std::span<const std::uint8_t> stored, const std::string& fileName,
                        Diagnostics& diagnostics) {
  // file is the raw split of the decoded bytes, lines are what the line reader reads, and title is
  // what the title reader reads; the three are reconciled below.
  RawTextLines file = splitRawLines(decodeBytes(stored, kTextKey));
  const std::vector<std::string> lines =
      decodeTextFile(stored).value_or(std::vector<std::string>{});
  const std::string title = decodeTitle(stored).value_or("");
  // A note for each line the reader cuts: up to 149 of them, capped like every other stream.
  constexpr DiagnosticKind kCutLines{"lines the reader cuts"};
  CappedDiagnostics notes(diagnostics);
  const auto drop = [&](int line, const std::string& message) {
    notes.add(kCutLines, {fileName, line, "unpack drops " + message, Severity::note});
  };
  // For example, a first line "ABCDE\r" read as title "ABC" gives a note of 2 bytes. Without a CR,
  // the title reader has taken the line's last byte for its CR.
  if (file.lines[0] != title + kCarriageReturn) {
    drop(1, file.lines[0].ends_with(kCarriageReturn)
                ? countOf(file.lines[0].size() - 1 - title.size(), "byte") +
                      " of the title past what the title reader keeps"
                : "the title's last byte, which the title reader takes for its CR");
    file.lines[0] = title + kCarriageReturn;
  }
  for (std::size_t index = 1; index < std::min(file.lines.size(), lines.size()); ++index) {
    const std::string read = withoutCarriageReturns(file.lines[index]);
    if (read == lines[index]) continue;
    drop(static_cast<int>(index) + 1, countOf(read.size() - lines[index].size(), "byte") +
                                          " of the line that the reader does not keep");
    // A differing line is replaced by the reader's text plus the CR that writeSetSource expects by
    // default.
    file.lines[index] = lines[index] + kCarriageReturn;
  }
  if (file.lines.size() > lines.size()) {
    drop(static_cast<int>(lines.size()) + 1,
         "lines " + std::to_string(lines.size() + 1) + " to " + std::to_string(file.lines.size()) +
             (file.tail.empty() ? "" : " and the bytes after them") +
             ": the reader never reads past line " + std::to_string(lines.size()));
    file.lines.resize(lines.size());
    file.tail.clear();
  }
  notes.addCountLines();
  return file;
}

}  // namespace

std::optional<std::string> unpackTextFile(std::span<const std::uint8_t> stored,
                                          const std::string& fileName, Diagnostics& diagnostics) {
  if (!decodeTextFile(stored)) {
    refuse(stored, fileName, DataFileKind::text, diagnostics);
    return std::nullopt;
  }
  Diagnostics notes;
  // Notes are kept apart, so a refused file reports only its errors.
  const RawTextLines file = readerView(stored, fileName, notes);
  auto source = writeSetSource(file, fileName);
  Diagnostics ignored;
  // The compiled source is compared with the reader's view, not with the stored bytes, so bytes
  // the reader drops do not cause a refusal. The compiler's own messages are discarded.
  if (!source || compileSetSource(*source, fileName, ignored) != file) {
    refuse(stored, fileName, DataFileKind::text, diagnostics);
    return std::nullopt;
  }
  diagnostics.insert(diagnostics.end(), notes.begin(), notes.end());
  return source;
}

std::optional<UnpackedImage> unpackImageFile(std::span<const std::uint8_t> stored,
                                             const std::string& fileName,
                                             Diagnostics& diagnostics) {
  const auto layout = locateImageParts(stored);
  if (!layout) {
    refuse(stored, fileName, DataFileKind::image, diagnostics);
    return std::nullopt;
  }
  auto captions = std::make_unique<Captions>();
  auto bank = std::make_unique<PatternBank>();
  decodeImageFile(stored, *captions, *bank);
  CaptionsSource source;
  for (int caption = 0; caption < kCaptionCount; ++caption) {
    // The caption's whole stored span is decoded, so its length can be compared with what the
    // caption reader kept.
    const std::vector<std::uint8_t> whole =
        decodeBytes(stored.subspan(layout->captionStarts[caption],
                                   layout->captionEnds[caption] - layout->captionStarts[caption]),
                    kTextKey);
    source.captions[caption] = captions->text[caption];
    if (whole.size() != source.captions[caption].size()) {
      diagnostics.push_back(
          {fileName, caption + 1,
           "unpack drops " + countOf(whole.size() - source.captions[caption].size(), "byte") +
               " of caption " + std::to_string(caption + 1) + " that the reader does not keep",
           Severity::note});
    }
    // The two bytes beginning one past the caption's end are kept, decoded, so the written
    // captions give them back.
    const std::size_t unread = layout->captionEnds[caption] + 1;
    source.unread.afterCaptions[caption] = {decodeByte(stored[unread], kTextKey),
                                            decodeByte(stored[unread + 1], kTextKey)};
  }
  // The tail from tailStart is kept as stored, without decoding.
  const auto tail = stored.subspan(layout->tailStart);
  source.unread.tail.assign(tail.begin(), tail.end());

  UnpackedImage image;
  image.captions = writeCaptions(source);
  // Portraits are taken from the pattern bank as decoded; only the captions go through the
  // compile-and-compare check below.
  for (int pattern = 0; pattern < kPatternCount; ++pattern) {
    image.portraits[pattern] = portraitFromPatternBank(*bank, pattern);
  }
  Diagnostics ignored;
  if (compileCaptions(image.captions, fileName, ignored) != source) {
    refuse(stored, fileName, DataFileKind::image, diagnostics);
    return std::nullopt;
  }
  return image;
}

}  // namespace qa98::authoring
