#pragma once
// Which one-byte keys a data file made by another tool is scrambled with. The title line of a
// text data file must end with CR LF, so the key that makes a CR LF of the stored bytes before
// its first LF, and gives a file check passes, is the text key; in qaimg.dat each caption's CR
// does the same. The pattern key is read off the pixel statistics: portraits stand on a black
// stage, so the most common pattern byte is black, 0x00 in every plane.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qa98::authoring {

// A key given on the command line (a value) or to be found (auto).
using KeyOption = std::optional<std::uint8_t>;

// "auto", 0..255 or 0xNN; nothing with a one-line problem otherwise.
std::optional<KeyOption> parseKeyOption(const std::string& text, std::string& problem);

std::string hexKey(std::uint8_t key);

// The outcome of finding a key: the key, or the candidates to choose from and why none was
// taken.
struct KeyFinding {
  std::optional<std::uint8_t> key;
  std::vector<std::uint8_t> candidates;
  std::string reason;  // when there is no key: why, in a few words
};

// Text data files. Ours when check passes with it, as check reads every file with ours. Else,
// of the keys under which the title line ends with CR LF and check passes, the one that reads
// the file best: all its text Shift-JIS with nothing the console acts on, else all Shift-JIS,
// else merely passing. When no key gives a file check passes, ours if its title line ends with
// CR LF (a broken file of ours). Otherwise nothing, with the candidates: the several keys, or
// those that give a title line ending in CR LF.
KeyFinding findTextKey(std::span<const std::uint8_t> stored);

// The text key of qaimg.dat's captions, found the same way.
KeyFinding findImageTextKey(std::span<const std::uint8_t> stored);

// How the most common pattern byte stands out: the key that makes it black, its share of the
// pattern bytes and the share of the next most common byte.
struct PatternStatistics {
  std::uint8_t blackKey;
  double blackShare;
  double nextShare;
  std::vector<std::uint8_t> likelyKeys;  // for the three most common bytes

  // Black stands out clearly: at least twice as common as any other byte, and a fifth of all.
  bool isDecisive() const { return blackShare >= 0.2 && blackShare >= 2 * nextShare; }
};
PatternStatistics patternStatistics(std::span<const std::uint8_t> storedPatterns);

// The pattern key of a file whose captions read with `textKey`: ours when its captions use our
// text key (a file qa98pack made), else the key that the statistics decide on.
KeyFinding findPatternKey(std::span<const std::uint8_t> storedPatterns, std::uint8_t textKey);

// "0x37 and 0x91" for a message.
std::string keyList(const std::vector<std::uint8_t>& keys);

}  // namespace qa98::authoring
