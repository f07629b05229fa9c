#include "authoring/data_keys_detection.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <numeric>

#include "authoring/console_effects.h"
#include "authoring/cp932_text.h"
#include "authoring/data_check.h"
#include "formats/data_keys.h"
#include "formats/image_format.h"
#include "formats/text_format.h"

namespace qa98::authoring {

namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;

// Where each stored byte value first stands, found in one pass: under each key a different
// value is the LF, so looking for every key's first LF costs one pass, not 256.
class FirstPositions {
 public:
  explicit FirstPositions(std::span<const std::uint8_t> stored) {
    positions_.fill(kNowhere);
    std::size_t found = 0;
    for (std::size_t index = 0; index < stored.size() && found < positions_.size(); ++index) {
      if (positions_[stored[index]] == kNowhere) {
        positions_[stored[index]] = index;
        ++found;
      }
    }
  }
  std::size_t of(std::uint8_t value) const { return positions_[value]; }

  static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

 private:
  std::array<std::size_t, 256> positions_;
};

// Under `key`, the file begins with an acceptable byte and its first LF follows a CR.
bool titleLineEndsWithCrLf(std::span<const std::uint8_t> stored, const FirstPositions& first,
                           std::uint8_t key) {
  if (stored.empty() || !isAcceptableFirstByte(decodeByte(stored[0], key))) return false;
  const std::size_t lineFeed = first.of(encodeByte(kLineFeed, key));
  return lineFeed != FirstPositions::kNowhere && lineFeed > 0 &&
         decodeByte(stored[lineFeed - 1], key) == kCarriageReturn;
}

// How well a key reads a file, from worst to best: not at all; as a file check passes; with
// all its text Shift-JIS; and with nothing in it that the console acts on besides. The right
// key makes an author's text at least Shift-JIS; a wrong one seldom does.
enum class Reading { fails, passes, shiftJis, clean };

Reading readingOfText(std::string_view text) {
  if (!cp932ToUtf8(text)) return Reading::passes;
  return consoleEffects(text, 0).count == 0 ? Reading::clean : Reading::shiftJis;
}

// Ours first: check reads every file with it, so a file check passes with ours is read with
// ours, whatever another key would make of it. Else the best reading: the one other key that
// reads the file that well; several such keys cannot be told apart. When no key gives a file
// check passes, ours still when it is plausible: the file is then ours and broken, and check
// says how.
template <typename ReadingOf, typename Plausible>
KeyFinding findKey(std::uint8_t ours, ReadingOf readingOf, Plausible plausible) {
  const Reading ourReading = readingOf(ours);
  if (ourReading != Reading::fails) return {ours, {}, {}};
  std::vector<std::uint8_t> plausibleKeys;
  std::vector<std::pair<std::uint8_t, Reading>> readings;
  for (int key = 0; key < 256; ++key) {
    const auto candidate = static_cast<std::uint8_t>(key);
    if (candidate == ours || !plausible(candidate)) continue;
    plausibleKeys.push_back(candidate);
    readings.emplace_back(candidate, readingOf(candidate));
  }
  for (const Reading level : {Reading::clean, Reading::shiftJis, Reading::passes}) {
    std::vector<std::uint8_t> found;
    for (const auto& [key, reading] : readings) {
      if (reading >= level) found.push_back(key);
    }
    if (found.size() == 1) return {found.front(), {}, {}};
    if (found.size() > 1) {
      return {std::nullopt, found, "several keys give a file that check passes"};
    }
  }
  if (plausible(ours)) return {ours, {}, {}};
  return {std::nullopt, plausibleKeys, "no key gives a file that check passes"};
}

}  // namespace

std::optional<KeyOption> parseKeyOption(const std::string& text, std::string& problem) {
  // In place: GCC's -Wmaybe-uninitialized misreads an empty optional moved into an optional.
  if (text == "auto") return std::optional<KeyOption>(std::in_place);
  const bool hex = text.starts_with("0x") || text.starts_with("0X");
  const char* first = text.data() + (hex ? 2 : 0);
  const char* last = text.data() + text.size();
  unsigned value = 0;
  const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
  if (first == last || error != std::errc() || end != last || value > 255) {
    problem = "a key is auto, a number 0-255 or 0xNN, not \"" + text + "\"";
    return std::nullopt;
  }
  return KeyOption{static_cast<std::uint8_t>(value)};
}

std::string hexKey(std::uint8_t key) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", key);
  return text;
}

std::string keyList(const std::vector<std::uint8_t>& keys) {
  // A long list helps nobody choose; the first few and how many more.
  constexpr std::size_t kShown = 8;
  const std::size_t shown = keys.size() > kShown + 1 ? kShown : keys.size();
  std::string text;
  for (std::size_t index = 0; index < shown; ++index) {
    if (index > 0) text += index + 1 == keys.size() ? " and " : ", ";
    text += hexKey(keys[index]);
  }
  if (shown < keys.size()) text += " and " + std::to_string(keys.size() - shown) + " more";
  return text;
}

KeyFinding findTextKey(std::span<const std::uint8_t> stored) {
  const FirstPositions first(stored);
  return findKey(
      kTextKey,
      [stored, &first](std::uint8_t key) {
        if (!titleLineEndsWithCrLf(stored, first, key) ||
            hasErrors(checkTextFile(stored, "", key))) {
          return Reading::fails;
        }
        Reading reading = readingOfText(decodeTitle(stored, key).value_or(""));
        const auto lines = decodeTextFile(stored, key).value_or(std::vector<std::string>{});
        for (std::size_t line = 1; line < lines.size(); ++line) {
          reading = std::min(reading, readingOfText(lines[line]));
        }
        return reading;
      },
      [stored, &first](std::uint8_t key) { return titleLineEndsWithCrLf(stored, first, key); });
}

KeyFinding findImageTextKey(std::span<const std::uint8_t> stored) {
  return findKey(
      kTextKey,
      [stored](std::uint8_t key) {
        const auto layout = locateImageParts(stored, key);
        if (!layout || hasErrors(checkImageFile(stored, "", key))) return Reading::fails;
        Reading reading = Reading::clean;
        for (int caption = 0; caption < kCaptionCount; ++caption) {
          const auto bytes = decodeBytes(
              stored.subspan(layout->captionStarts[caption],
                             layout->captionEnds[caption] - layout->captionStarts[caption]),
              key);
          reading = std::min(
              reading, readingOfText({reinterpret_cast<const char*>(bytes.data()), bytes.size()}));
        }
        return reading;
      },
      [stored](std::uint8_t key) { return locateImageParts(stored, key).has_value(); });
}

PatternStatistics patternStatistics(std::span<const std::uint8_t> storedPatterns) {
  std::array<std::size_t, 256> counts{};
  for (const std::uint8_t byte : storedPatterns) ++counts[byte];
  std::array<int, 256> order{};
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&counts](int a, int b) { return counts[a] > counts[b]; });
  const double total = std::max<double>(1.0, static_cast<double>(storedPatterns.size()));
  PatternStatistics statistics{};
  // The key that decodes the stored byte to 0x00.
  const auto keyMakingBlack = [](int stored) { return static_cast<std::uint8_t>(256 - stored); };
  statistics.blackKey = keyMakingBlack(order[0]);
  statistics.blackShare = static_cast<double>(counts[order[0]]) / total;
  statistics.nextShare = static_cast<double>(counts[order[1]]) / total;
  for (int index = 0; index < 3 && counts[order[index]] > 0; ++index) {
    statistics.likelyKeys.push_back(keyMakingBlack(order[index]));
  }
  return statistics;
}

KeyFinding findPatternKey(std::span<const std::uint8_t> storedPatterns, std::uint8_t textKey) {
  if (textKey == kTextKey) return {kPatternKey, {}, {}};
  const PatternStatistics statistics = patternStatistics(storedPatterns);
  if (statistics.isDecisive()) return {statistics.blackKey, {}, {}};
  char reason[160];
  std::snprintf(reason, sizeof reason,
                "no pattern byte stands out as black (the most common is %.0f%% of them, the "
                "next %.0f%%)",
                statistics.blackShare * 100, statistics.nextShare * 100);
  return {std::nullopt, statistics.likelyKeys, reason};
}

}  // namespace qa98::authoring
