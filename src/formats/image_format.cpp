/*
 * Reads and writes the image file's bytes: ImageDecoder takes stored bytes one at a time, first
 * collecting the three captions (text key, each up to its CR, then two skipped bytes), then
 * scattering pattern bytes from file order into the bank's column-major order. decodeImageFile
 * feeds it a span; encodeImageFile writes the same order back from pictures, and locateImageParts
 * finds the parts' offsets without decoding.
 */
#include "formats/image_format.h"

#include <cstring>

#include "common/shift_jis.h"
#include "formats/data_keys.h"

namespace qa98 {

namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;
// The bytes after each caption's CR that the reader skips.
constexpr int kCaptionFillerBytes = 2;

}  // namespace

ImageDecoder::ImageDecoder(Captions& captions, PatternBank& bank)
    : captions_(captions), bank_(bank) {}

void ImageDecoder::addByte(std::uint8_t stored) {
  if (isComplete() || isOverlong()) return;
  if (caption_ < kCaptionCount) {
    // caption_ moves on only when the second filler byte is taken; after the third caption's
    // filler it reaches kCaptionCount and the pattern bytes begin.
    if (skipLeft_ > 0) {
      // The two bytes after a CR are neither decoded nor examined.
      if (--skipLeft_ == 0) ++caption_;
      return;
    }
    const std::uint8_t decoded = decodeByte(stored, kTextKey);
    if (decoded == kCarriageReturn) {
      endCaption();
    } else if (++captionRun_ > kMaxCaptionRunBytes) {
      return;
    } else if (pendingLength_ <= kMaxCaptionBytes) {
      pending_[pendingLength_++] = decoded;
    }
    return;
  }
  // File order: pattern, plane, row, byte column.
  const int pattern = patternByte_ / kPatternBytes;
  const int withinPattern = patternByte_ % kPatternBytes;
  const int plane = withinPattern / kPatternPlaneBytes;
  const int row = withinPattern / kPatternRowBytes % kPatternSide;
  const int column = withinPattern % kPatternRowBytes;
  bank_.bytes[patternBankIndex(pattern, plane, row, column)] = decodeByte(stored, kPatternKey);
  ++patternByte_;
}

void ImageDecoder::endCaption() {
  const int length = lengthCutAtCharacter(pending_, pendingLength_, kMaxCaptionBytes);
  char* text = captions_.text[caption_];
  std::memcpy(text, pending_, static_cast<std::size_t>(length));
  text[length] = '\0';
  pendingLength_ = 0;
  captionRun_ = 0;
  // Clearing captionRun_ keeps one long caption from counting against the next.
  skipLeft_ = kCaptionFillerBytes;
}

bool decodeImageFile(std::span<const std::uint8_t> stored, Captions& captions, PatternBank& bank) {
  ImageDecoder decoder(captions, bank);
  for (const std::uint8_t byte : stored) {
    if (decoder.isComplete() || decoder.isOverlong()) break;
    decoder.addByte(byte);
  }
  return decoder.isComplete();
}

std::string encodeImageFile(const CaptionTexts& captions, const PortraitSet& portraits,
                            const UnreadImageBytes& unread) {
  std::string stored;
  const auto append = [&stored](std::uint8_t decoded, std::uint8_t key) {
    stored.push_back(static_cast<char>(encodeByte(decoded, key)));
  };
  for (int caption = 0; caption < kCaptionCount; ++caption) {
    for (const char byte : captions[caption]) append(static_cast<std::uint8_t>(byte), kTextKey);
    append(kCarriageReturn, kTextKey);
    for (const std::uint8_t unreadByte : unread.afterCaptions[caption]) {
      append(unreadByte, kTextKey);
    }
  }
  for (const PortraitPixels& pixels : portraits) {
    for (int plane = 0; plane < kPatternPlanes; ++plane) {
      for (int row = 0; row < kPortraitSide; ++row) {
        for (int column = 0; column < kPatternRowBytes; ++column) {
          std::uint8_t byte = 0;
          for (int bit = 0; bit < 8; ++bit) {
            const int x = column * 8 + bit;
            const int colour = pixels[static_cast<std::size_t>(row * kPortraitSide + x)];
            // The leftmost pixel in the most significant bit.
            if ((colour >> plane) & 1) byte |= static_cast<std::uint8_t>(0x80 >> bit);
          }
          append(byte, kPatternKey);
        }
      }
    }
  }
  // The tail goes in unchanged, without the key.
  stored += unread.tail;
  return stored;
}

std::optional<ImageFileLayout> locateImageParts(std::span<const std::uint8_t> stored,
                                                std::uint8_t textKey) {
  ImageFileLayout layout;
  std::size_t position = 0;
  for (int caption = 0; caption < kCaptionCount; ++caption) {
    layout.captionStarts[caption] = position;
    while (position < stored.size() && decodeByte(stored[position], textKey) != kCarriageReturn) {
      ++position;
    }
    if (position == stored.size()) return std::nullopt;
    layout.captionEnds[caption] = position;
    // Steps over the CR and its two filler bytes; if they run past the end, tailStart lands beyond
    // the size and the check below refuses the file.
    position += 1 + kCaptionFillerBytes;
  }
  layout.patternStart = position;
  layout.tailStart = position + kPatternBankBytes;
  if (layout.tailStart > stored.size()) return std::nullopt;
  return layout;
}

PortraitPixels portraitFromPatternBank(const PatternBank& bank, int pattern) {
  PortraitPixels pixels{};
  for (int plane = 0; plane < kPatternPlanes; ++plane) {
    for (int row = 0; row < kPortraitSide; ++row) {
      for (int column = 0; column < kPatternRowBytes; ++column) {
        const std::uint8_t byte = bank.bytes[patternBankIndex(pattern, plane, row, column)];
        for (int bit = 0; bit < 8; ++bit) {
          if (byte & (0x80 >> bit)) {
            // Each set bit ORs its plane's value into the pixel, rebuilding the colour index from
            // the four planes.
            pixels[static_cast<std::size_t>(row * kPortraitSide + column * 8 + bit)] |=
                static_cast<std::uint8_t>(1 << plane);
          }
        }
      }
    }
  }
  return pixels;
}

}  // namespace qa98
