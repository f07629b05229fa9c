#include "platform/host/terminal/terminal_frame.h"

namespace qa98::host {

namespace {

constexpr std::string_view kUpperHalfBlock = "\xe2\x96\x80";  // U+2580

void placeCursor(std::string& out, int row, int column) {
  out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// The parameters after 38 or 48 that set a 24-bit colour.
std::string colourParameters(TerminalColour colour) {
  return ";2;" + std::to_string(colour.red) + ";" + std::to_string(colour.green) + ";" +
         std::to_string(colour.blue);
}

// The SGR that sets a text cell's look from scratch. Under reverse video the terminal paints the
// cell in the text colour and the strokes in the background colour: the graphics they let
// through.
std::string textRendition(const pc98::CellLook& cell, TerminalColour graphics) {
  std::string sgr = "\x1b[0;" + std::to_string(30 + TerminalFrame::ansiColour(cell.colour));
  if (cell.reverse) sgr += ";7";
  if (cell.underline) sgr += ";4";
  if (!graphics.isBlack()) sgr += ";48" + colourParameters(graphics);
  return sgr + "m";
}

// Sets the look only when it differs from the one in force.
void applyLook(std::string& out, std::string& look, std::string newLook) {
  if (newLook == look) return;
  out += newLook;
  look = std::move(newLook);
}

// A cell that lets all the graphics through: the upper half block in the colours of the top and
// bottom halves; a blank when they agree.
void appendPictureCell(std::string& out, std::string& look, ComposedPicture picture, int row,
                       int column) {
  const pc98::GlyphRows clear{};
  ColourAverage top;
  ColourAverage bottom;
  top.addCell(picture, row, column, clear, kTopHalf);
  bottom.addCell(picture, row, column, clear, kBottomHalf);
  const TerminalColour upper = top.average();
  const TerminalColour lower = bottom.average();
  if (upper == lower) {
    applyLook(out, look, upper.isBlack() ? "\x1b[0m" : "\x1b[0;48" + colourParameters(upper) + "m");
    out += ' ';
    return;
  }
  applyLook(out, look,
            "\x1b[0;38" + colourParameters(upper) + ";48" + colourParameters(lower) + "m");
  out += kUpperHalfBlock;
}

}  // namespace

int TerminalFrame::ansiColour(int machineColour) {
  const int blue = machineColour & 1;
  const int red = (machineColour >> 1) & 1;
  const int green = (machineColour >> 2) & 1;
  return red | (green << 1) | (blue << 2);
}

std::string TerminalFrame::render(const pc98::Machine& machine) {
  picture_.resize(pc98::kComposedRgbBytes);
  const std::span<std::uint8_t, pc98::kComposedRgbBytes> picture(picture_.data(), picture_.size());
  machine.composeRgb(picture);
  return render(machine.textScreen(), picture);
}

std::string TerminalFrame::render(const pc98::TextScreen& screen, ComposedPicture picture) {
  std::string out = "\x1b[?25l";
  for (int row = 0; row < pc98::kTextRows; ++row) {
    std::string drawn = renderRow(screen, picture, row);
    if (drawn == shownRows_[row]) continue;
    out += drawn;
    shownRows_[row] = std::move(drawn);
  }
  out += "\x1b[0m";
  placeCursor(out, screen.cursorRow(), screen.cursorColumn());
  if (screen.isCursorVisible()) out += "\x1b[?25h";
  return out;
}

std::string TerminalFrame::renderRow(const pc98::TextScreen& screen, ComposedPicture picture,
                                     int row) {
  std::string out;
  placeCursor(out, row, 0);
  std::string look;
  bool placed = true;  // the terminal's cursor stands where the next cell goes
  for (int column = 0; column < pc98::kTextColumns; ++column) {
    if (!placed) placeCursor(out, row, column);
    placed = true;
    const pc98::CellLook cell = pc98::cellLook(screen, row, column);
    if (cell.part != pc98::CellPart::leftHalf) {
      if (cell.isSeeThrough()) {
        appendPictureCell(out, look, picture, row, column);
        continue;
      }
      ColourAverage graphics;
      graphics.addCell(picture, row, column, cell.paint, kWholeCell);
      applyLook(out, look, textRendition(cell, graphics.average()));
      out += cell.secret ? std::string_view(" ") : pc98::cellCharacter(screen, row, column);
      continue;
    }
    // A pair is drawn as one character whatever its glyph looks like; only a pair that paints
    // nothing at all (a full-width blank) lets the graphics show as they do elsewhere.
    const pc98::CellLook right = pc98::cellLook(screen, row, column + 1);
    if (cell.isSeeThrough() && right.isSeeThrough()) {
      appendPictureCell(out, look, picture, row, column);
      appendPictureCell(out, look, picture, row, column + 1);
      ++column;
      continue;
    }
    // Both halves take the look of the left one, as the terminal draws the pair in one piece.
    ColourAverage graphics;
    graphics.addCell(picture, row, column, cell.paint, kWholeCell);
    graphics.addCell(picture, row, column + 1, right.paint, kWholeCell);
    applyLook(out, look, textRendition(cell, graphics.average()));
    out += cell.secret ? std::string_view("  ") : pc98::cellCharacter(screen, row, column);
    ++column;
    placed = false;  // a terminal may draw it one or two columns wide
  }
  return out;
}

}  // namespace qa98::host
