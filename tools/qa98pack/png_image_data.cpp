/*
 * Walks a PNG's chunks without libpng, to read the picture size from IHDR and to count how many
 * bytes the IDAT data inflate to, discarding the inflated bytes themselves. CRCs are not checked,
 * and chunk lengths are trusted only as far as the buffer's bounds allow.
 */
#include "qa98pack/png_image_data.h"

#include <zlib.h>

#include <array>
#include <cstring>

namespace qa98::pack {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkFraming = 12;  // length, type, CRC

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
         static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

bool hasSignature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= sizeof kSignature &&
         std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

bool isChunk(const std::uint8_t* chunk, const char* type) {
  return std::memcmp(chunk + 4, type, 4) == 0;
}

}  // namespace

std::optional<PngSize> pngHeaderSize(std::span<const std::uint8_t> bytes) {
  // 24 bytes: 8 of signature, 4 of length and 4 of type, then width and height of 4 each. IHDR's
  // stated length is not checked.
  constexpr std::size_t kHeaderEnd = sizeof kSignature + 8 + 8;  // length, type, two sizes
  if (!hasSignature(bytes) || bytes.size() < kHeaderEnd) return std::nullopt;
  const std::uint8_t* chunk = bytes.data() + sizeof kSignature;
  if (!isChunk(chunk, "IHDR")) return std::nullopt;
  return PngSize{bigEndian32(chunk + 8), bigEndian32(chunk + 12)};
}

std::size_t inflatedImageBytes(std::span<const std::uint8_t> bytes, std::size_t limit) {
  if (!hasSignature(bytes)) return 0;
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return 0;
  std::array<unsigned char, 16 * 1024> discarded;
  std::size_t inflated = 0;
  bool ended = false;
  // The length test below keeps at + 12 + length within the buffer, so `at` never passes
  // bytes.size() and the subtraction here cannot wrap.
  for (std::size_t at = sizeof kSignature; !ended && bytes.size() - at >= kChunkFraming;) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::uint32_t length = bigEndian32(chunk);
    if (length > bytes.size() - at - kChunkFraming || isChunk(chunk, "IEND")) break;
    at += kChunkFraming + length;
    if (!isChunk(chunk, "IDAT")) continue;
    // One z_stream spans every IDAT chunk, because a PNG's zlib stream is split across them.
    stream.next_in = const_cast<Bytef*>(chunk + 8);  // zlib never writes through it
    stream.avail_in = length;
    // Output goes to a 16 KiB scratch buffer and only its count is kept. Z_STREAM_END, an error or
    // Z_BUF_ERROR ends the count, and so does passing `limit`, so the result is at most `limit`
    // plus 16 KiB.
    while (!ended && stream.avail_in > 0 && inflated <= limit) {
      stream.next_out = discarded.data();
      stream.avail_out = discarded.size();
      const int result = inflate(&stream, Z_NO_FLUSH);
      inflated += discarded.size() - stream.avail_out;
      ended = result != Z_OK;
    }
    ended = ended || inflated > limit;
  }
  inflateEnd(&stream);
  return inflated;
}

}  // namespace qa98::pack
