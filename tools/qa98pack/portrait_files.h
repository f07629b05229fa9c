#pragma once
// Portraits on disk: 48 × 48 PNG files in the 16 colours of the graphics palette, and text
// grids with one character per palette index.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formats/image_format.h"
#include "qa98pack/diagnostics.h"

namespace qa98::pack {

struct Rgb {
  std::uint8_t red, green, blue;
};

// The palette of the 16-colour mode, levels 0..15 shown as level × 17.
const std::array<Rgb, kColourCount>& paletteColours();

// The grid characters for palette indexes 0..15: "." black, lower case the bright colours,
// upper case the dark ones, "k" grey and "s" silver.
inline constexpr std::string_view kGridCharacters = ".bgcrmywkBGCRMYs";

enum class ColourMatching { exact, nearest };

// No portrait's PNG comes near this (48 × 48 pixels are a few kilobytes, with room for what
// editors add); a larger file is not read.
inline constexpr std::uintmax_t kMaxPortraitPngBytes = 1024 * 1024;

// Reads a PNG of 48 × 48 pixels; a pixel outside the palette is a problem naming the pixel,
// unless `matching` maps it to the nearest palette colour. A file that is not a regular file
// (a FIFO, a device) is refused before it is opened, and one larger than kMaxPortraitPngBytes
// is not read.
std::optional<PortraitPixels> readPortraitPng(const std::filesystem::path& path,
                                              ColourMatching matching, Diagnostics& problems);

// The same from the bytes of a file, read under libpng's limits on chunk sizes and memory. The
// stored samples are taken as they are, with no gamma conversion: an 8-bit sample matches
// palette level L when it is L × 17, a 16-bit one when it is L × 17 × 257; otherwise
// `nearest` uses its top 8 bits. An index beyond a PNG's own palette is a problem.
std::optional<PortraitPixels> decodePortraitPng(std::span<const std::uint8_t> bytes,
                                                const std::string& fileName,
                                                ColourMatching matching, Diagnostics& problems);
bool writePortraitPng(const std::filesystem::path& path, const PortraitPixels& pixels);
// The bytes of the PNG file for a portrait.
std::string encodePortraitPng(const PortraitPixels& pixels);

// A grid of 48 lines of 48 characters (lines beginning with "#" are comments).
std::optional<PortraitPixels> parsePortraitGrid(std::string_view text, const std::string& fileName,
                                                Diagnostics& problems);
std::string writePortraitGrid(const PortraitPixels& pixels);

}  // namespace qa98::pack
