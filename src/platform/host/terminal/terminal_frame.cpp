#include "platform/host/terminal/terminal_frame.h"

#include "platform/host/fatal_message.h"
#include "platform/pc98/shift_jis.h"

namespace qa98 {

namespace {

constexpr std::string_view kReplacement = "\xef\xbf\xbd";     // U+FFFD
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
std::string textRendition(std::uint8_t attribute, TerminalColour graphics) {
  std::string sgr =
      "\x1b[0;" + std::to_string(30 + TerminalFrame::ansiColour(pc98::attributeColour(attribute)));
  if ((attribute & pc98::kAttributeReverse) != 0) sgr += ";7";
  if ((attribute & pc98::kAttributeUnderline) != 0) sgr += ";4";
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
  const CellMask clear{};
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

bool isReplacedWhole(const std::string& text) {
  return text.empty() || text.find(kReplacement) != std::string::npos;
}

}  // namespace

int TerminalFrame::ansiColour(int machineColour) {
  const int blue = machineColour & 1;
  const int red = (machineColour >> 1) & 1;
  const int green = (machineColour >> 2) & 1;
  return red | (green << 1) | (blue << 2);
}

const std::string& TerminalFrame::singleByteText(std::uint16_t code) {
  auto [entry, inserted] = singleCache_.try_emplace(code);
  if (!inserted) return entry->second;
  std::string& text = entry->second;
  if (code == 0x5c) {
    text = "\xc2\xa5";  // ¥
  } else if (code == 0x7e) {
    text = "\xe2\x80\xbe";  // ‾
  } else if (code >= 0x20 && code <= 0x7d) {
    text = std::string(1, static_cast<char>(code));
  } else if (code >= 0xa1 && code <= 0xdf) {
    text = shiftJisToUtf8(std::string(1, static_cast<char>(code)));
  }
  if (isReplacedWhole(text)) text = kReplacement;
  return text;
}

const std::string& TerminalFrame::doubleByteText(std::uint16_t leftCode) {
  auto [entry, inserted] = doubleCache_.try_emplace(leftCode);
  if (!inserted) return entry->second;
  std::string& text = entry->second;
  const pc98::JisPosition position = pc98::jisFromCellCode(leftCode);
  if (position.row >= 1 && position.column >= 1 && position.column <= 94) {
    const pc98::ShiftJisPair pair = pc98::shiftJisFromJis(position);
    text = shiftJisToUtf8(std::string{static_cast<char>(pair.lead), static_cast<char>(pair.trail)});
  }
  if (isReplacedWhole(text)) text = kReplacement;
  return text;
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
    const pc98::TextCell& cell = screen.cell(row, column);
    if (!placed) placeCursor(out, row, column);
    placed = true;
    const CellMask mask = cellMask(cell);
    if (isSeeThrough(mask)) {
      appendPictureCell(out, look, picture, row, column);
      continue;
    }
    ColourAverage graphics;
    graphics.addCell(picture, row, column, mask, kWholeCell);
    const bool secret = (cell.attribute & pc98::kAttributeShown) == 0;
    if (!pc98::isDoubleByteCell(cell.code)) {
      applyLook(out, look, textRendition(cell.attribute, graphics.average()));
      out += secret ? std::string_view(" ") : std::string_view(singleByteText(cell.code));
      continue;
    }
    const bool pairedRight = column + 1 < pc98::kTextColumns && !pc98::isRightHalfCell(cell.code) &&
                             screen.cell(row, column + 1).code == (cell.code | pc98::kRightHalfBit);
    if (!pairedRight) {
      applyLook(out, look, textRendition(cell.attribute, graphics.average()));
      out += secret ? std::string_view(" ") : kReplacement;
      continue;
    }
    // Both halves take the look of the left one, as the terminal draws the pair in one piece.
    graphics.addCell(picture, row, column + 1, cellMask(screen.cell(row, column + 1)), kWholeCell);
    applyLook(out, look, textRendition(cell.attribute, graphics.average()));
    out += secret ? std::string_view("  ") : std::string_view(doubleByteText(cell.code));
    ++column;
    placed = false;  // a terminal may draw it one or two columns wide
  }
  return out;
}

}  // namespace qa98
