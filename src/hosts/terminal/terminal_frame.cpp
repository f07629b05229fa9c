#include "hosts/terminal/terminal_frame.h"

#include <algorithm>

namespace qa98::host {

namespace {

constexpr std::string_view kUpperHalfBlock = "\xe2\x96\x80";  // U+2580
constexpr std::string_view kClear = "\x1b[0m\x1b[2J";
constexpr std::string_view kHideCursor = "\x1b[?25l";

void placeCursor(std::string& out, int row, int column) {
  out += "\x1b[";
  appendDecimal(out, row + 1);
  out += ';';
  appendDecimal(out, column + 1);
  out += 'H';
}

TerminalColour textColour(int machineColour) {
  const pc98::TextRgb rgb = pc98::textColourRgb(machineColour);
  return {rgb.red, rgb.green, rgb.blue};
}

}  // namespace

std::string TerminalFrame::render(const pc98::Machine& machine, TerminalSize size) {
  if (size.columns < pc98::kTextColumns || size.rows < pc98::kTextRows) return renderNotice(size);
  // Rows whose generations stand still would come out as they did: only the others are
  // composed and drawn.
  if (clearFirst_ || showingNotice_) shownGenerations_.forget();
  const pc98::TextRowSet rows = shownGenerations_.takeChangedRows(machine);
  picture_.resize(pc98::kComposedRgbBytes);
  const std::span<std::uint8_t, pc98::kComposedRgbBytes> picture(picture_.data(), picture_.size());
  machine.composeRgbRows(picture, rows);
  return renderRows(machine.textScreen(), picture, rows);
}

std::string TerminalFrame::render(const pc98::TextScreen& screen, ComposedPicture picture,
                                  TerminalSize size) {
  if (size.columns < pc98::kTextColumns || size.rows < pc98::kTextRows) return renderNotice(size);
  return renderRows(screen, picture, pc98::kAllTextRows);
}

std::string TerminalFrame::renderRows(const pc98::TextScreen& screen, ComposedPicture picture,
                                      pc98::TextRowSet rows) {
  std::string out(kHideCursor);
  if (clearFirst_ || showingNotice_) {
    out += kClear;
    shownRows_ = {};
    clearFirst_ = false;
    showingNotice_ = false;
  }
  for (int row = 0; row < pc98::kTextRows; ++row) {
    if (!rows.test(static_cast<std::size_t>(row))) continue;
    rowBuffer_.clear();
    renderRow(rowBuffer_, screen, picture, row);
    if (rowBuffer_ == shownRows_[row]) continue;
    out += rowBuffer_;
    shownRows_[row].swap(rowBuffer_);
  }
  out += "\x1b[0m";
  placeCursor(out, screen.cursorRow(), screen.cursorColumn());
  if (screen.isCursorVisible()) out += "\x1b[?25h";
  return out;
}

std::string TerminalFrame::renderNotice(TerminalSize size) {
  if (showingNotice_ && !clearFirst_ && size == noticeSize_) return {};
  showingNotice_ = true;
  clearFirst_ = false;
  noticeSize_ = size;
  const std::string lines[] = {
      "qa98 needs a terminal of " + std::to_string(pc98::kTextColumns) + " x " +
          std::to_string(pc98::kTextRows) + ",",
      "this one is " + std::to_string(size.columns) + " x " + std::to_string(size.rows) + ".",
      "Enlarge it, or make its font smaller.",
  };
  constexpr int kLines = 3;
  std::string out(kHideCursor);
  out += kClear;
  // The size lines at the middle, what to do below them.
  const int top = std::max(0, (size.rows - 2) / 2);
  for (int index = 0; index < kLines && top + index < size.rows; ++index) {
    const int width = std::max(0, size.columns);
    const std::string line = lines[index].substr(0, static_cast<std::size_t>(width));
    placeCursor(out, top + index, (width - static_cast<int>(line.size())) / 2);
    out += line;
  }
  return out;
}

void TerminalFrame::applyColours(std::string& out, TerminalColour foreground,
                                 TerminalColour background, bool underline) {
  const Look look{foreground, background, underline};
  if (lookInForce_ && *lookInForce_ == look) return;
  out += "\x1b[0";
  appendColourParameters(out, ColourLayer::foreground, foreground, depth_);
  appendColourParameters(out, ColourLayer::background, background, depth_);
  out += underline ? ";4m" : "m";
  lookInForce_ = look;
}

// A cell that lets all the graphics through: the upper half block in the colours of the top and
// bottom halves; a blank when they agree.
void TerminalFrame::appendPictureCell(std::string& out, ComposedPicture picture, int row,
                                      int column) {
  const pc98::GlyphRows clear{};
  ColourAverage top;
  ColourAverage bottom;
  top.addCell(picture, row, column, clear, kTopHalf);
  bottom.addCell(picture, row, column, clear, kBottomHalf);
  const TerminalColour upper = top.figureOnBlack();
  const TerminalColour lower = bottom.figureOnBlack();
  if (upper == lower) {
    // The foreground of a blank is never seen: the one in force will do.
    const bool sameBackground =
        lookInForce_ && lookInForce_->background == lower && !lookInForce_->underline;
    if (!sameBackground) applyColours(out, lower, lower, false);
    out += ' ';
    return;
  }
  applyColours(out, upper, lower, false);
  out += kUpperHalfBlock;
}

void TerminalFrame::renderRow(std::string& out, const pc98::TextScreen& screen,
                              ComposedPicture picture, int row) {
  placeCursor(out, row, 0);
  lookInForce_.reset();
  bool placed = true;  // the terminal's cursor stands where the next cell goes
  for (int column = 0; column < pc98::kTextColumns; ++column) {
    if (!placed) placeCursor(out, row, column);
    placed = true;
    const pc98::CellLook cell = pc98::cellLook(screen, row, column);
    const bool isPair = cell.part == pc98::CellPart::leftHalf;
    const pc98::CellLook right = isPair ? pc98::cellLook(screen, row, column + 1) : cell;
    // Only a pair that paints nothing at all (a full-width blank) lets the graphics show as
    // they do elsewhere; any other pair is drawn as its one character, whatever its glyph.
    if (cell.isSeeThrough() && right.isSeeThrough()) {
      appendPictureCell(out, picture, row, column);
      if (isPair) appendPictureCell(out, picture, row, ++column);
      continue;
    }
    // Both halves of a pair take the look of the left one, as the terminal draws the pair in
    // one piece. Under reverse video the cell is painted in the text colour and the strokes
    // let the graphics through.
    ColourAverage graphics;
    graphics.addCell(picture, row, column, cell.paint, kWholeCell);
    if (isPair) graphics.addCell(picture, row, column + 1, right.paint, kWholeCell);
    const TerminalColour text = textColour(cell.colour);
    const TerminalColour under = graphics.average();
    if (cell.reverse) {
      applyColours(out, under, text, cell.underline);
    } else {
      applyColours(out, text, under, cell.underline);
    }
    if (cell.secret) {
      out += isPair ? "  " : " ";
    } else {
      out += pc98::cellCharacter(screen, row, column);
    }
    if (isPair) {
      ++column;
      placed = false;  // a terminal may draw it one or two columns wide
    }
  }
}

}  // namespace qa98::host
