#include "present/pattern_blit.h"

#include "content/image_data.h"
#include "formats/image_records.h"
#include "machine/services.h"
#include "program_base/screen_layout.h"

namespace qa98 {

namespace {

// The last byte a pattern writes lies this far below and right of its top-left byte.
constexpr int kPatternReach = (kPatternSide - 1) * kPlaneLineBytes + kPatternRowBytes - 1;

}  // namespace

void blitPattern(std::int16_t planeOffset, std::int16_t pattern) {
  // Every caller passes a place of the stage table and a pattern of the bank; anything else
  // would write outside the planes or read outside the bank, so it is dropped.
  if (pattern < 0 || pattern >= kPatternCount || planeOffset < 0 ||
      planeOffset + kPatternReach >= kPlaneBytes) {
    return;
  }
  const PlaneMemory planes = drawPagePlanes();
  int destination = planeOffset;
  for (int row = 0; row < kPatternSide; ++row) {
    for (int byteColumn = 0; byteColumn < kPatternRowBytes; ++byteColumn) {
      for (int plane = 0; plane < kPatternPlanes; ++plane) {
        planes.plane[plane][destination] =
            gPatternBank.bytes[patternBankIndex(pattern, plane, row, byteColumn)];
      }
      ++destination;
    }
    destination += kPlaneLineBytes - kPatternRowBytes;
  }
}

}  // namespace qa98
