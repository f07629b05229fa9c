#pragma once
// What a terminal shows after the frames written to it: each cell's character and colours.
// Only the sequences the terminal host writes are understood; anything else fails the test.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/terminal_palette.h"

namespace qa98::test {

struct ShownCell {
  std::string text = " ";
  std::optional<host::TerminalColour> foreground;  // nullopt: the terminal's own
  std::optional<host::TerminalColour> background;
  bool underline = false;
  friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

class ShownScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  void apply(std::string_view bytes);

  const ShownCell& cell(int row, int column) const { return cells_[row][column]; }
  // The row's characters, each cell once (a wide character's second cell adds nothing).
  std::string text(int row) const;
  friend bool operator==(const ShownScreen&, const ShownScreen&) = default;

 private:
  void applyRendition(std::string_view parameters);

  std::array<std::array<ShownCell, kColumns>, kRows> cells_;  // each cell starts blank
  ShownCell look_;
  int row_ = 0;
  int column_ = 0;
};

}  // namespace qa98::test
