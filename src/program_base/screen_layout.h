#pragma once
// Where the program puts things on the screen, declared once for the stage, the walk, the
// typewriter, the paging keys and the title menu. Text rows and columns count from 1, as the
// console's cursor sequences do; graphics pixels count from 0 at the top left of the 640 × 400
// screen. How a pattern's bytes lie in the bank is formats/image_records.h's.

namespace qa98 {

// ---- Text rows and columns -----------------------------------------------------------------

// The question area: the four lines of a question group, rows 12 to 15.
inline constexpr int kQuestionTopRow = 12;
inline constexpr int kQuestionRows = 4;
inline constexpr int kQuestionBottomRow = kQuestionTopRow + kQuestionRows - 1;

// The answer area: rows 18 to 24. Once it is full, typing scrolls it.
inline constexpr int kAnswerTopRow = 18;
inline constexpr int kAnswerRows = 7;
inline constexpr int kAnswerBottomRow = kAnswerTopRow + kAnswerRows - 1;

// Every line of the two areas starts at column 11. Their labels stand one column further left
// on the row above each area, and clearing an area's rows starts from that column too.
inline constexpr int kLineColumn = 11;
inline constexpr int kLabelColumn = kLineColumn - 1;
inline constexpr int kQuestionLabelRow = kQuestionTopRow - 1;
inline constexpr int kAnswerLabelRow = kAnswerTopRow - 1;

// The title menu: one entry a row from row 3 to the last row, 23 to a page; row 1 holds the
// title bar and row 2 stays empty.
inline constexpr int kMenuFirstRow = 3;
inline constexpr int kMenuLastRow = 25;
inline constexpr int kMenuEntriesPerPage = kMenuLastRow - kMenuFirstRow + 1;

// Pixel lines of one text row.
inline constexpr int kTextRowPixelLines = 16;

// ---- The title bar -------------------------------------------------------------------------

// A white band behind text row 1, under text columns 4 to 76, corners inclusive; the program
// title stands on it.
struct PixelRectangle {
  int x1;
  int y1;
  int x2;
  int y2;
};
inline constexpr PixelRectangle kTitleBar = {24, 0, 607, 15};
inline constexpr int kTitleBarColour = 7;  // white

// ---- Graphics planes -----------------------------------------------------------------------

// Bytes of one pixel line of a plane: 640 pixels, 8 a byte, the leftmost in the top bit.
inline constexpr int kPlaneLineBytes = 80;

}  // namespace qa98
