#pragma once
// What the readers make of a data file, and how it departs from the layout: each problem a
// diagnostic at its line (for the image file: the caption's number).

#include <cstdint>
#include <span>
#include <string>

#include "qa98pack/diagnostics.h"

namespace qa98::pack {

Diagnostics checkTextFile(std::span<const std::uint8_t> stored, const std::string& fileName);
Diagnostics checkImageFile(std::span<const std::uint8_t> stored, const std::string& fileName);

}  // namespace qa98::pack
