/*
 * Keeps the text cells, the cursor and a generation for each row. Every path that stores cells
 * (putSingle, putDouble, fill, scrollUp) ends in rowsWritten, so a row's generation moves whenever
 * any of its cells is written. moveCursor clamps the cursor placement against usableRows. A
 * character written in the last column only sets a pending wrap, which the next put carries out.
 */
#include "machine/text_screen.h"

#include <algorithm>

namespace qa98::pc98 {

TextScreen::TextScreen() = default;

int TextScreen::usableRows() const {
  return (lineMode_ == LineMode::twentyLines ? 20 : kTextRows) - (isFunctionRowShown() ? 1 : 0);
}

void TextScreen::setFunctionRowVisibility(Visibility visibility) {
  functionRow_ = visibility;
  // The usable rows may have shrunk, so the cursor is clamped again: with the function row shown,
  // switching to 20 lines moves a cursor on row 23 to row 18.
  moveCursor(cursorRow_, cursorColumn_);
}

void TextScreen::setLineMode(LineMode mode) {
  lineMode_ = mode;
  moveCursor(cursorRow_, cursorColumn_);
}

void TextScreen::moveCursor(int row, int column) {
  cursorRow_ = std::clamp(row, 0, usableRows() - 1);
  cursorColumn_ = std::clamp(column, 0, kTextColumns - 1);
  wrapPending_ = false;
}

void TextScreen::saveCursor() {
  savedRow_ = cursorRow_;
  savedColumn_ = cursorColumn_;
}

void TextScreen::restoreCursor() {
  moveCursor(savedRow_, savedColumn_);
}

void TextScreen::wrapIfPending() {
  if (!wrapPending_) return;
  wrapPending_ = false;
  cursorColumn_ = 0;
  lineFeed();
}

void TextScreen::advanceAfterCell() {
  // Writing the last column leaves the cursor there with a wrap pending, so the next put starts at
  // column 0 of the next line. A carriage return or line feed before it cancels the wrap.
  if (cursorColumn_ == kTextColumns - 1) {
    wrapPending_ = true;
  } else {
    ++cursorColumn_;
  }
}

void TextScreen::rowsWritten(int firstRow, int lastRow) {
  // One shared counter, bumped once per write, so every marked row gets a value greater than any
  // it held before.
  ++lastGeneration_;
  for (int row = firstRow; row <= lastRow; ++row) rowGenerations_[row] = lastGeneration_;
}

void TextScreen::putSingle(std::uint16_t code) {
  wrapIfPending();
  cells_[cursorRow_][cursorColumn_] = {code, attribute_};
  rowsWritten(cursorRow_, cursorRow_);
  advanceAfterCell();
}

void TextScreen::putDouble(std::uint16_t leftCode) {
  wrapIfPending();
  // Without room for both halves the character starts the next line: at column 79 it moves to
  // column 0, while at column 78 it fills 78 and 79 and leaves a wrap pending.
  if (cursorColumn_ == kTextColumns - 1) {
    cursorColumn_ = 0;
    lineFeed();
  }
  cells_[cursorRow_][cursorColumn_] = {leftCode, attribute_};
  ++cursorColumn_;
  cells_[cursorRow_][cursorColumn_] = {static_cast<std::uint16_t>(leftCode | 0x80), attribute_};
  rowsWritten(cursorRow_, cursorRow_);
  advanceAfterCell();
}

void TextScreen::carriageReturn() {
  wrapPending_ = false;
  cursorColumn_ = 0;
}

void TextScreen::lineFeed() {
  wrapPending_ = false;
  if (cursorRow_ >= usableRows() - 1) {
    cursorRow_ = usableRows() - 1;
    scrollUp();
  } else {
    ++cursorRow_;
  }
}

void TextScreen::backspace() {
  wrapPending_ = false;
  cursorColumn_ = std::max(0, cursorColumn_ - 1);
}

void TextScreen::scrollUp() {
  const int rows = usableRows();
  // Only rows 0 to usableRows() - 1 move up; rows below them, such as the function-key row, keep
  // their cells.
  std::copy(cells_.begin() + 1, cells_.begin() + rows, cells_.begin());
  rowsWritten(0, rows - 1);
  const int lastRowStart = (rows - 1) * kTextColumns;
  fill(lastRowStart, lastRowStart + kTextColumns - 1, attribute_);
}

void TextScreen::fill(int fromIndex, int toIndex, std::uint8_t attribute) {
  // An empty range writes nothing and leaves every generation unchanged.
  if (fromIndex > toIndex) return;
  for (int index = fromIndex; index <= toIndex; ++index) {
    cells_[index / kTextColumns][index % kTextColumns] = {kBlankCode, attribute};
  }
  rowsWritten(fromIndex / kTextColumns, toIndex / kTextColumns);
}

// Erasing leaves blanks in the current attribute, as the console writes them.
void TextScreen::eraseInLine(EraseRange range) {
  const int rowStart = cursorRow_ * kTextColumns;
  const int cursor = rowStart + cursorColumn_;
  const int rowEnd = rowStart + kTextColumns - 1;
  switch (range) {
    case EraseRange::toEnd:
      fill(cursor, rowEnd, attribute_);
      break;
    case EraseRange::fromStart:
      fill(rowStart, cursor, attribute_);
      break;
    case EraseRange::whole:
      fill(rowStart, rowEnd, attribute_);
      break;
  }
}

void TextScreen::eraseInScreen(EraseRange range) {
  const int cursor = cursorRow_ * kTextColumns + cursorColumn_;
  // All 25 rows count here regardless of usable rows; fromStart includes the cursor cell, since
  // fill's range is inclusive.
  const int screenEnd = kTextRows * kTextColumns - 1;
  switch (range) {
    case EraseRange::toEnd:
      fill(cursor, screenEnd, attribute_);
      break;
    case EraseRange::fromStart:
      fill(0, cursor, attribute_);
      break;
    case EraseRange::whole:
      fill(0, screenEnd, attribute_);
      moveCursor(0, 0);
      break;
  }
}

void TextScreen::clearAll() {
  fill(0, kTextRows * kTextColumns - 1, kAttributeWhite);
  moveCursor(0, 0);
}

}  // namespace qa98::pc98
