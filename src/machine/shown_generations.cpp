/*
 * Works out which text rows a view must redraw. It compares the machine's per-row and graphics
 * generations with those kept from the previous call, then keeps the current ones for the next
 * call.
 */
#include "machine/shown_generations.h"

namespace qa98::pc98 {

TextRowSet ShownGenerations::takeChangedRows(const Machine& machine) {
  const bool allRows = !known_ || machine.graphicsGeneration() != graphics_;
  TextRowSet changed;
  for (int row = 0; row < kTextRows; ++row) {
    const std::uint64_t generation = machine.textRowGeneration(row);
    if (allRows || generation != rows_[row]) changed.set(static_cast<std::size_t>(row));
    rows_[row] = generation;
  }
  known_ = true;
  graphics_ = machine.graphicsGeneration();
  return changed;
}

}  // namespace qa98::pc98
