#pragma once
// The 80 × 25 text VRAM with its cursor: codes and attributes, as the console and the
// graphics library leave them.

#include <array>
#include <cstdint>

namespace qa98::pc98 {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;

// Attribute bits of a cell.
inline constexpr std::uint8_t kAttributeShown = 0x01;  // clear: secret, glyph hidden
inline constexpr std::uint8_t kAttributeBlink = 0x02;
inline constexpr std::uint8_t kAttributeReverse = 0x04;
inline constexpr std::uint8_t kAttributeUnderline = 0x08;
inline constexpr int kAttributeColourShift = 5;  // bits 5..7: B, R, G
inline constexpr std::uint8_t kAttributeWhite = 0xe0 | kAttributeShown;

inline constexpr std::uint16_t kBlankCode = 0x0020;

// Colour number G·4 + R·2 + B, as stored in an attribute.
inline constexpr int attributeColour(std::uint8_t attribute) {
  return attribute >> kAttributeColourShift;
}

struct TextCell {
  std::uint16_t code = kBlankCode;
  std::uint8_t attribute = kAttributeWhite;
  friend bool operator==(const TextCell&, const TextCell&) = default;
};

enum class EraseRange { toEnd, fromStart, whole };
enum class Visibility { hidden, shown };
enum class LineMode { twentyFiveLines, twentyLines };

class TextScreen {
 public:
  TextScreen();

  const TextCell& cell(int row, int column) const { return cells_[row][column]; }
  // Moves on whenever a cell of the row is written (a write of what it already holds included),
  // so a view that remembers it knows whether the row must be drawn again.
  std::uint64_t rowGeneration(int row) const { return rowGenerations_[row]; }
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  bool isWrapPending() const { return wrapPending_; }
  bool isCursorVisible() const { return cursor_ == Visibility::shown; }
  void setCursorVisibility(Visibility visibility) { cursor_ = visibility; }

  // Rows the console may use: 25 or 20, one fewer while the function-key row is shown.
  int usableRows() const;
  bool isFunctionRowShown() const { return functionRow_ == Visibility::shown; }
  void setFunctionRowVisibility(Visibility visibility);
  void setLineMode(LineMode mode);

  std::uint8_t attribute() const { return attribute_; }
  void setAttribute(std::uint8_t attribute) { attribute_ = attribute; }

  // Cursor placement, 0-based, clamped to the usable rows; cancels a pending wrap.
  void moveCursor(int row, int column);
  void saveCursor();
  void restoreCursor();

  // A one-cell character at the cursor (wrapping first when a wrap is pending).
  void putSingle(std::uint16_t code);
  // A two-cell character; one that would straddle the right edge starts the next line.
  void putDouble(std::uint16_t leftCode);
  void carriageReturn();
  void lineFeed();
  void backspace();

  void eraseInLine(EraseRange range);
  void eraseInScreen(EraseRange range);
  // Every cell to a white blank, cursor home.
  void clearAll();

 private:
  void advanceAfterCell();
  void wrapIfPending();
  void scrollUp();
  void fill(int fromIndex, int toIndex, std::uint8_t attribute);  // cell indexes, inclusive
  void rowsWritten(int firstRow, int lastRow);

  std::array<std::array<TextCell, kTextColumns>, kTextRows> cells_;
  std::array<std::uint64_t, kTextRows> rowGenerations_{};
  std::uint64_t lastGeneration_ = 0;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  bool wrapPending_ = false;
  int savedRow_ = 0;
  int savedColumn_ = 0;
  Visibility cursor_ = Visibility::shown;
  Visibility functionRow_ = Visibility::shown;
  LineMode lineMode_ = LineMode::twentyFiveLines;
  std::uint8_t attribute_ = kAttributeWhite;
};

}  // namespace qa98::pc98
