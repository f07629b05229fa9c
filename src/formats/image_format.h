#pragma once
// The byte format of qaimg.dat, free of any I/O: three captions, each ended by a CR and two
// bytes that are never examined, then 23 patterns of 4 planes × 48 rows × 6 bytes in row order.
// The decoder turns the rows of the file into the column-major PatternBank; the encoder writes a
// file from captions and colour-index pictures.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "formats/data_keys.h"
#include "formats/image_records.h"

namespace qa98 {

// A portrait is a pattern seen as a picture.
inline constexpr int kPortraitSide = kPatternSide;
inline constexpr int kPortraitPixels = kPortraitSide * kPortraitSide;
inline constexpr int kMaxCaptionBytes = kCaptionBytes - 1;  // 79
inline constexpr int kCaptionCount = 3;
inline constexpr int kColourCount = 16;
// The most bytes a caption may run before its CR: past that the file is refused (a caption
// holds 79 bytes), so that no file is read for ever in search of a CR.
inline constexpr int kMaxCaptionRunBytes = 64 * 1024;

// One portrait: a palette index 0..15 per pixel, row by row from the top left.
using PortraitPixels = std::array<std::uint8_t, kPortraitPixels>;
using PortraitSet = std::array<PortraitPixels, kPatternCount>;
// Program title, question label, answer label, as decoded Shift-JIS bytes.
using CaptionTexts = std::array<std::string, kCaptionCount>;

// Reads qaimg.dat one stored byte at a time into captions and patterns. A caption keeps at most
// 79 bytes (cut at a character boundary) but is read on to its CR, so that the patterns start
// where they should. After the last pattern byte the file is complete; later bytes are ignored.
class ImageDecoder {
 public:
  ImageDecoder(Captions& captions, PatternBank& bank);

  void addByte(std::uint8_t stored);
  bool isComplete() const { return patternByte_ >= kPatternBankBytes; }
  // True once a caption has run past kMaxCaptionRunBytes without its CR: the file can never be
  // complete, later bytes are ignored.
  bool isOverlong() const { return captionRun_ > kMaxCaptionRunBytes; }

 private:
  void endCaption();

  Captions& captions_;
  PatternBank& bank_;
  int caption_ = 0;
  std::uint8_t pending_[kMaxCaptionBytes + 1];
  int pendingLength_ = 0;
  int captionRun_ = 0;
  int skipLeft_ = 0;
  int patternByte_ = 0;  // in file order
};

// The whole file; false when it ends before its last pattern byte or a caption runs past
// kMaxCaptionRunBytes.
bool decodeImageFile(std::span<const std::uint8_t> stored, Captions& captions, PatternBank& bank);

// What an image file holds that the reader never reads: the two bytes after each caption's CR,
// as decoded with the text key (ours write a LF and a NUL), and the bytes after the patterns,
// as stored.
struct UnreadImageBytes {
  using Pair = std::array<std::uint8_t, 2>;
  std::array<Pair, kCaptionCount> afterCaptions = {Pair{0x0A, 0x00}, Pair{0x0A, 0x00},
                                                   Pair{0x0A, 0x00}};
  std::string tail;

  bool operator==(const UnreadImageBytes&) const = default;
};

// The stored bytes of qaimg.dat. Captions longer than 79 bytes or holding a CR are the caller's
// concern; colour indexes are taken modulo 16.
std::string encodeImageFile(const CaptionTexts& captions, const PortraitSet& portraits,
                            const UnreadImageBytes& unread = {});

// Where the parts of a stored image file lie, its captions read with `textKey`: each caption
// from its start up to its CR, the patterns, and the bytes after them. Nothing when a caption
// has no CR, or the file ends before the last pattern byte.
struct ImageFileLayout {
  std::array<std::size_t, kCaptionCount> captionStarts{};
  std::array<std::size_t, kCaptionCount> captionEnds{};  // where the CR lies
  std::size_t patternStart = 0;
  std::size_t tailStart = 0;
};
std::optional<ImageFileLayout> locateImageParts(std::span<const std::uint8_t> stored,
                                                std::uint8_t textKey = kTextKey);

// One pattern of a bank as a colour-index picture, the inverse of what encodeImageFile stores.
PortraitPixels portraitFromPatternBank(const PatternBank& bank, int pattern);

}  // namespace qa98
