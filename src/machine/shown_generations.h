#pragma once
// What a view of the machine's screen (a window, a terminal) last drew, by generation: which
// text rows it must draw again to catch up, found without comparing any picture.

#include <array>
#include <cstdint>

#include "machine/machine.h"

namespace qa98::pc98 {

class ShownGenerations {
 public:
  // The rows changed since the last call, which are then counted as shown: every row at the
  // first call, after forget(), and when the graphics behind the text changed; else the rows
  // whose text changed.
  TextRowSet takeChangedRows(const Machine& machine);
  // The view lost what it showed (a terminal redrawn from scratch): all rows change.
  void forget() { known_ = false; }

 private:
  bool known_ = false;
  std::uint64_t graphics_ = 0;
  std::array<std::uint64_t, kTextRows> rows_{};
};

}  // namespace qa98::pc98
