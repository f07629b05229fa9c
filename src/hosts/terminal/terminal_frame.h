#pragma once
// Draws the machine's screen in a terminal with ANSI escape sequences. Text cells show their
// character in its text colour, with reverse video and underline, over the average colour of
// the graphics that the glyph lets through. A cell that lets all graphics through (a blank, a
// secret cell) shows them as one upper half block: foreground the top 8 × 8 pixels, background
// the bottom 8 × 8. Every cell sets both its colours, so the terminal's own theme, light or
// dark, never shows through. Every character is placed by its cell, so characters that a
// terminal draws narrower or wider than the machine does never shift the rest of the row. Only
// rows that changed since the previous frame are drawn again; drawn from a machine, only the
// rows whose generations moved are composed and looked at in the first place.
//
// A terminal smaller than the machine's 80 × 25 cells gets a short notice, centred, of the size
// needed and the size it has, instead of a cut picture; the picture comes back, whole, once
// the terminal is large enough.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/terminal/cell_colours.h"
#include "hosts/terminal/terminal_palette.h"
#include "machine/machine.h"
#include "machine/shown_generations.h"
#include "machine/text_screen.h"

namespace qa98::host {

struct TerminalSize {
  int columns = pc98::kTextColumns;
  int rows = pc98::kTextRows;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

inline constexpr TerminalSize kMachineScreenSize{pc98::kTextColumns, pc98::kTextRows};

class TerminalFrame {
 public:
  explicit TerminalFrame(ColourDepth depth = ColourDepth::trueColour) : depth_(depth) {}

  // What to write to a terminal of `size` to bring it up to date: the rows that changed, then
  // the cursor placed (and shown) as the machine has it; or the notice. The first frame, and
  // the first after a change between picture and notice, clears the terminal and draws all.
  std::string render(const pc98::Machine& machine, TerminalSize size = kMachineScreenSize);
  std::string render(const pc98::TextScreen& screen, ComposedPicture picture,
                     TerminalSize size = kMachineScreenSize);
  // The terminal may hold anything (it changed its size, or qa98 was suspended): the next
  // frame clears it and draws everything again.
  void redrawAll() { clearFirst_ = true; }

 private:
  std::string renderRows(const pc98::TextScreen& screen, ComposedPicture picture,
                         pc98::TextRowSet rows);
  // Appends the row, drawn, to `out`.
  void renderRow(std::string& out, const pc98::TextScreen& screen, ComposedPicture picture,
                 int row);
  std::string renderNotice(TerminalSize size);
  void appendPictureCell(std::string& out, ComposedPicture picture, int row, int column);
  void applyColours(std::string& out, TerminalColour foreground, TerminalColour background,
                    bool underline);

  ColourDepth depth_;
  bool clearFirst_ = true;
  bool showingNotice_ = false;
  TerminalSize noticeSize_{};
  struct Look {
    TerminalColour foreground;
    TerminalColour background;
    bool underline = false;
    friend bool operator==(const Look&, const Look&) = default;
  };
  std::optional<Look> lookInForce_;  // while a row is drawn
  std::vector<std::uint8_t> picture_;
  std::array<std::string, pc98::kTextRows> shownRows_;
  std::string rowBuffer_;
  pc98::ShownGenerations shownGenerations_;
};

}  // namespace qa98::host
