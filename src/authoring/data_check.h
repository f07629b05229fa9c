#pragma once
// What the readers make of a data file, and how it departs from the layout: each problem a
// diagnostic at its line (for the image file: the caption's number). Errors are what the reader
// refuses, cuts or misplaces; warnings what it takes but an author should know of (bytes the
// console acts on, bytes that are not Shift-JIS text, bytes that are never read).

#include <cstdint>
#include <span>
#include <string>

#include "authoring/diagnostics.h"
#include "formats/data_keys.h"

namespace qa98::authoring {

Diagnostics checkTextFile(std::span<const std::uint8_t> stored, const std::string& fileName,
                          std::uint8_t textKey = kTextKey);
Diagnostics checkImageFile(std::span<const std::uint8_t> stored, const std::string& fileName,
                           std::uint8_t textKey = kTextKey);

}  // namespace qa98::authoring
