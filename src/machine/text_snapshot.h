#pragma once
// The text screen as UTF-8, the way it reads on the machine: for snapshots and tests.

#include <string>

#include "machine/text_screen.h"

namespace qa98::pc98 {

// The 25 rows, each ended by a line feed, trailing blanks removed. Every cell shows the
// character the machine draws for it: CP932's reading, except 0x5C as ¥ and 0x7E as ‾; a
// double-byte character once for its two cells; half a double-byte character without its
// other half, or a code with no character, as U+FFFD.
std::string textSnapshotRows(const TextScreen& screen);

}  // namespace qa98::pc98
