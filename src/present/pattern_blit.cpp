#include "present/pattern_blit.h"

#include "content/image_data.h"
#include "machine/services.h"

namespace qa98 {

namespace {

constexpr int kPatternSide = 48;
constexpr int kPatternByteColumns = kPatternSide / 8;
constexpr int kPatternPlaneBytes = kPatternSide * kPatternByteColumns;
constexpr int kPlaneLineBytes = 80;
// The last byte a pattern writes lies this far below and right of its top-left byte.
constexpr int kPatternReach = (kPatternSide - 1) * kPlaneLineBytes + kPatternByteColumns - 1;

}  // namespace

void blitPattern(std::int16_t planeOffset, std::int16_t pattern) {
  // Every caller passes a place of the stage table and a pattern of the bank; anything else
  // would write outside the planes or read outside the bank, so it is dropped.
  if (pattern < 0 || pattern >= kPatternCount || planeOffset < 0 ||
      planeOffset + kPatternReach >= kPlaneBytes) {
    return;
  }
  const PlaneMemory planes = drawPagePlanes();
  const std::uint8_t* source = gPatternBank.bytes + pattern * kPatternBytes;
  int destination = planeOffset;
  for (int row = 0; row < kPatternSide; ++row) {
    for (int byteColumn = 0; byteColumn < kPatternByteColumns; ++byteColumn) {
      for (int plane = 0; plane < 4; ++plane) {
        planes.plane[plane][destination] =
            source[plane * kPatternPlaneBytes + byteColumn * kPatternSide + row];
      }
      ++destination;
    }
    destination += kPlaneLineBytes - kPatternByteColumns;
  }
}

}  // namespace qa98
