/*
 * Cuts Shift-JIS without splitting a pair: bytes 41 82 A0 with limit 2 keep 1.
 */
#include "common/shift_jis.h"

namespace qa98 {

int lengthCutAtCharacter(const std::uint8_t* bytes, int length, int limit) {
  if (length <= limit) return length;
  int kept = 0;
  while (kept < limit) {
    const int step = isShiftJisLeadByte(bytes[kept]) ? 2 : 1;
    if (kept + step > limit) break;
    kept += step;
  }
  return kept;
}

}  // namespace qa98
