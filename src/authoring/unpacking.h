#pragma once
// Data files back into sources. A file the check passes comes back as a source that packs into
// the same bytes. Where the reader keeps less than the file holds (a line cut to its slot, a
// title or caption cut, lines past the 150th), the source holds what the reader reads, and a
// note says what was dropped. A file whose layout a source cannot give is refused with the
// problems check finds.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "authoring/diagnostics.h"
#include "formats/image_format.h"

namespace qa98::authoring {

// The source of a text data file in our key, or nothing with the problems. Notes of what was
// dropped go to `diagnostics` too.
std::optional<std::string> unpackTextFile(std::span<const std::uint8_t> stored,
                                          const std::string& fileName, Diagnostics& diagnostics);

struct UnpackedImage {
  std::string captions;  // captions.txt
  PortraitSet portraits;
};

std::optional<UnpackedImage> unpackImageFile(std::span<const std::uint8_t> stored,
                                             const std::string& fileName, Diagnostics& diagnostics);

}  // namespace qa98::authoring
