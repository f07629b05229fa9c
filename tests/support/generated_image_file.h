#pragma once
// qaimg.dat files made from any bytes, as round_trip_fuzz makes them: the bytes, followed by as
// many zero pattern bytes as make the file complete, when the three captions end within them.

#include <cstdint>
#include <span>
#include <string>

#include "formats/image_format.h"

namespace qa98::test {

// The completed file, or nothing when the captions do not end within `stored`.
inline std::string completedImageFile(const std::string& stored) {
  const std::string padded = stored + std::string(kPatternBankBytes + 9, '\0');
  const auto layout = locateImageParts(
      std::span(reinterpret_cast<const std::uint8_t*>(padded.data()), padded.size()));
  if (!layout || layout->tailStart < stored.size()) return {};
  return padded.substr(0, layout->tailStart);
}

}  // namespace qa98::test
