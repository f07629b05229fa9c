#include "authoring/key_check.h"

#include <cmath>

#include "authoring/data_check.h"
#include "authoring/data_keys_detection.h"
#include "authoring/set_source.h"
#include "formats/data_keys.h"
#include "formats/image_format.h"

namespace qa98::authoring {

namespace {

std::string percent(double share) {
  return std::to_string(std::lround(share * 100)) + "%";
}

}  // namespace

// A text data file that fails with our key but reads with another is said to be scrambled
// with that one, instead of the faults our key makes of it.
Diagnostics checkTextFileNamingKeys(std::span<const std::uint8_t> stored, const std::string& name) {
  Diagnostics found = checkTextFile(stored, name);
  if (!hasErrors(found)) return found;
  if (looksLikeSetSource({reinterpret_cast<const char*>(stored.data()), stored.size()})) {
    return {{name, 0, setSourceInPlaceOfDataFile(name)}};
  }
  const KeyFinding key = findTextKey(stored);
  if (key.key && *key.key != kTextKey) {
    return {{name, 0,
             "scrambled with text key " + hexKey(*key.key) + ", not qa98's " + hexKey(kTextKey) +
                 ": qa98 cannot read it (qa98pack rekey rewrites it with ours)"}};
  }
  if (!key.key && key.reason.starts_with("several")) {
    return {{name, 0,
             "scrambled with another text key than qa98's " + hexKey(kTextKey) + ": " +
                 keyList(key.candidates) + " all read as a set"}};
  }
  return found;
}

// The captions' text key as for text data files; the pattern key from the pixel statistics:
// on a black stage, the most common pattern byte is black.
Diagnostics checkImageFileNamingKeys(std::span<const std::uint8_t> stored,
                                     const std::string& name) {
  Diagnostics found = checkImageFile(stored, name);
  const KeyFinding text = findImageTextKey(stored);
  const auto layout = text.key ? locateImageParts(stored, *text.key) : std::nullopt;
  if (!layout) return found;
  const PatternStatistics statistics =
      patternStatistics(stored.subspan(layout->patternStart, kPatternBankBytes));
  const std::string blackShown = "black would be " + percent(statistics.blackShare) +
                                 " of the pattern bytes, the next most common byte " +
                                 percent(statistics.nextShare);
  if (*text.key != kTextKey) {
    std::string message = "scrambled with text key " + hexKey(*text.key) + ", not qa98's " +
                          hexKey(kTextKey) + ": qa98 cannot read its captions";
    if (statistics.isDecisive()) {
      message += "; its portraits look scrambled with pattern key " + hexKey(statistics.blackKey) +
                 " (" + blackShown + ")";
    }
    return {{name, 0, message + " (qa98pack rekey rewrites it with ours)"}};
  }
  Diagnostics withPatterns = found;
  if (statistics.isDecisive() && statistics.blackKey != kPatternKey) {
    withPatterns.push_back(
        {name, 0,
         "the portraits look scrambled with pattern key " + hexKey(statistics.blackKey) +
             ", not qa98's " + hexKey(kPatternKey) + ": with it " + blackShown +
             " (qa98pack rekey --pattern-key " + hexKey(statistics.blackKey) + " rewrites them)",
         Severity::warning});
  }
  return withPatterns;
}

}  // namespace qa98::authoring
