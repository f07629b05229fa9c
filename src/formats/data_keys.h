#pragma once
// The one-byte additive keys of the data files: a stored byte is the decoded byte minus the
// key, modulo 256. They keep the files from being read as plain text in a file viewer and guard
// nothing. Changing one makes every existing data file unreadable.

#include <cstdint>

namespace qa98 {

// The text data files and the captions of the image data file.
inline constexpr std::uint8_t kTextKey = 0x5A;
// The pattern bytes of the image data file.
inline constexpr std::uint8_t kPatternKey = 0xC3;

constexpr std::uint8_t decodeByte(std::uint8_t stored, std::uint8_t key) {
  return static_cast<std::uint8_t>(stored + key);
}

constexpr std::uint8_t encodeByte(std::uint8_t decoded, std::uint8_t key) {
  return static_cast<std::uint8_t>(decoded - key);
}

}  // namespace qa98
