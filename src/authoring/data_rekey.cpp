/*
 * Turns a data file scrambled with other one-byte keys into one scrambled with ours. withOurKeys
 * takes each key from the options or finds it with the detection functions, then rekeys the bytes.
 * A text file is rekeyed byte by byte. An image file is rekeyed by region: everything before the
 * patterns uses the text key, the patterns use the pattern key, and the tail is copied unchanged.
 * When a key cannot be settled it pushes an error and returns nothing; keys that are not ours earn
 * a note.
 */
#include "authoring/data_rekey.h"

#include "authoring/byte_text.h"
#include "authoring/set_source.h"
#include "formats/data_keys.h"
#include "formats/image_format.h"

namespace qa98::authoring {

namespace {

// The stored byte is decoded with `from` and encoded again with `to`.
char rekeyed(std::uint8_t stored, std::uint8_t from, std::uint8_t to) {
  return static_cast<char>(encodeByte(decodeByte(stored, from), to));
}

// Builds a message such as "cannot tell the text key: <reason>; the candidates are 0x37 and 0x91.
// Choose one with --text-key".
std::string undecided(const std::string& what, const KeyFinding& finding, const char* option) {
  std::string message = "cannot tell the " + what + " key: " + finding.reason;
  if (!finding.candidates.empty()) message += "; the candidates are " + keyList(finding.candidates);
  return message + ". Choose one with " + option;
}

}  // namespace

std::string rekeyTextFile(std::span<const std::uint8_t> stored, std::uint8_t textKey) {
  std::string result;
  result.reserve(stored.size());
  for (const std::uint8_t byte : stored) result += rekeyed(byte, textKey, kTextKey);
  return result;
}

std::optional<std::string> rekeyImageFile(std::span<const std::uint8_t> stored,
                                          std::uint8_t textKey, std::uint8_t patternKey) {
  // The parts are located with the text key, since finding them depends on decoding the captions;
  // without a layout there is no pattern boundary.
  const auto layout = locateImageParts(stored, textKey);
  if (!layout) return std::nullopt;
  std::string result;
  result.reserve(stored.size());
  for (std::size_t index = 0; index < stored.size(); ++index) {
    // Bytes in [0, patternStart) use the text key, [patternStart, tailStart) the pattern key, and
    // the rest is copied as stored.
    if (index < layout->patternStart) {
      result += rekeyed(stored[index], textKey, kTextKey);
    } else if (index < layout->tailStart) {
      result += rekeyed(stored[index], patternKey, kPatternKey);
    } else {
      result += static_cast<char>(stored[index]);
    }
  }
  return result;
}

std::optional<std::string> withOurKeys(const std::string& stored, bool isImageFile,
                                       const KeyOptions& options, const std::string& fileName,
                                       Diagnostics& diagnostics) {
  const auto bytes = bytesOf(stored);
  // A key given in the options wins, and no detection runs to question it.
  const KeyFinding text = options.text  ? KeyFinding{options.text, {}, {}}
                          : isImageFile ? findImageTextKey(bytes)
                                        : findTextKey(bytes);
  if (!text.key) {
    diagnostics.push_back({fileName, 0,
                           !isImageFile && looksLikeSetSource(stored)
                               ? setSourceInPlaceOfDataFile(fileName)
                               : undecided("text", text, "--text-key")});
    return std::nullopt;
  }
  std::string notes;
  if (*text.key != kTextKey) notes = "text key " + hexKey(*text.key);
  if (!isImageFile) {
    if (!notes.empty()) {
      diagnostics.push_back({fileName, 0, "read with " + notes, Severity::note});
    }
    // With our key the stored text is returned as is.
    return *text.key == kTextKey ? stored : rekeyTextFile(bytes, *text.key);
  }
  const auto layout = locateImageParts(bytes, *text.key);
  if (!layout) {
    diagnostics.push_back({fileName, 0,
                           "with text key " + hexKey(*text.key) +
                               " a caption has no CR, or the patterns are cut short"});
    return std::nullopt;
  }
  const KeyFinding pattern =
      options.pattern
          ? KeyFinding{options.pattern, {}, {}}
          : findPatternKey(bytes.subspan(layout->patternStart, kPatternBankBytes), *text.key);
  if (!pattern.key) {
    diagnostics.push_back({fileName, 0, undecided("pattern", pattern, "--pattern-key")});
    return std::nullopt;
  }
  if (*pattern.key != kPatternKey) {
    // Notes combine, for example "read with text key 0x37 and pattern key 0x91".
    notes += (notes.empty() ? "" : " and ") + std::string("pattern key ") + hexKey(*pattern.key);
  }
  if (!notes.empty()) diagnostics.push_back({fileName, 0, "read with " + notes, Severity::note});
  return rekeyImageFile(bytes, *text.key, *pattern.key);
}

}  // namespace qa98::authoring
