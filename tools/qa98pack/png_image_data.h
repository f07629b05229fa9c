#pragma once
// What a PNG file says before libpng decodes it: the picture's size from its header, and how
// many bytes its image data inflate to, counted up to a limit. A deflate stream inflates to
// about a thousand times its size, so a file of 1 MiB can hold a gigabyte of image data that
// libpng would inflate whole, even after the rows a portrait needs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace qa98::pack {

// The most a portrait's image data may inflate to: what a 640 × 400 picture needs at 16 bits a
// sample of RGBA, with its filter byte a row. A portrait needs far less.
inline constexpr std::size_t kMaxInflatedImageBytes = 400 * (1 + 640 * 8);

struct PngSize {
  std::uint32_t width;
  std::uint32_t height;
};

// The size its header (IHDR) gives, or nothing when the file does not begin with one.
std::optional<PngSize> pngHeaderSize(std::span<const std::uint8_t> bytes);

// The bytes the image data (the IDAT chunks, in order) inflate to, counted no further than
// just past `limit`. Chunks are taken as stored: a broken chunk or stream ends the count, and
// libpng, which reads the file next, says what is wrong with it.
std::size_t inflatedImageBytes(std::span<const std::uint8_t> bytes, std::size_t limit);

}  // namespace qa98::pack
