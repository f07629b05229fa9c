#pragma once
// check's reading of a data file that also names the keys it was made with: a text data file
// that fails with our key but reads with another is said to be scrambled with that one,
// instead of the faults our key makes of it; qaimg.dat's pattern key is read off the pixel
// statistics.

#include <cstdint>
#include <span>
#include <string>

#include "authoring/diagnostics.h"

namespace qa98::authoring {

Diagnostics checkTextFileNamingKeys(std::span<const std::uint8_t> stored, const std::string& name);
Diagnostics checkImageFileNamingKeys(std::span<const std::uint8_t> stored, const std::string& name);

}  // namespace qa98::authoring
