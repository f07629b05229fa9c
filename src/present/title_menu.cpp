/*
 * Runs the title menu: lists catalogue titles a page at a time in three coloured pieces and marks
 * the highlighted row with a pixel icon on the graphics page. Down and Up move the icon and wrap
 * onto the next or previous page, cycling from the last page to the first and back. gMenu holds
 * the row, page and last row, and keeps them between visits. Return yields the chosen entry's
 * 0-based index, a confirmed ESC calls endProgram, and any other key rings the bell.
 */
#include "present/title_menu.h"

#include <algorithm>
#include <cstring>

#include "content/catalogue.h"
#include "machine/services.h"
#include "present/keys.h"
#include "present/title_bar.h"
#include "program_base/menu_state.h"
#include "program_base/program_exit.h"

namespace qa98 {

namespace {

constexpr auto kConsole = ConsoleHandle::standardError;
constexpr int kIconColour = 1;
constexpr int kEraseColour = 0;

// The three coloured columns of an entry line: where each piece starts in the title slot
// and how many bytes it may take. Bytes 73 to 79 are never shown.
struct TitlePiece {
  int start;
  int length;
};
constexpr TitlePiece kTitlePieces[3] = {{0, 24}, {24, 39}, {63, 10}};

// One piece of a title, cut at the title's end; a piece that starts past the end is empty.
void cutPiece(const char (&title)[kTitleBytes], TitlePiece piece, char* out) {
  // A title may fill all kTitleBytes without a NUL; memchr stays within the slot, and the length
  // is then kTitleBytes.
  const void* end = std::memchr(title, '\0', kTitleBytes);
  const int titleLength =
      end != nullptr ? static_cast<int>(static_cast<const char*>(end) - title) : kTitleBytes;
  // Example with a 30-byte title: piece {24,39} has 6 bytes available and copies 6, while piece
  // {63,10} has 0 and gives an empty string. Each out buffer is one byte longer than its piece.
  const int available = std::max(0, titleLength - piece.start);
  const int length = std::min(piece.length, available);
  if (length > 0) std::memcpy(out, title + piece.start, static_cast<std::size_t>(length));
  out[length] = '\0';
}

int pageCount() {
  // A page count of zero is treated as one page, so the "n/m" display and the wrap arithmetic
  // still work.
  return std::max<int>(1, gCatalogue.pageCount);
}

void drawEntries(int count) {
  // Index of the page's first entry: page 2 starts at entry kMenuEntriesPerPage.
  int entry = (gMenu.menuPage - 1) * kMenuEntriesPerPage;
  for (int row = kMenuFirstRow; row <= kMenuLastRow && entry < count; ++row, ++entry) {
    char first[25];
    char second[40];
    char third[11];
    cutPiece(gCatalogue.titles[entry], kTitlePieces[0], first);
    cutPiece(gCatalogue.titles[entry], kTitlePieces[1], second);
    cutPiece(gCatalogue.titles[entry], kTitlePieces[2], third);
    consoleWrite(kConsole, "\x1b[%d;4H\x1b[36m%s\x1b[m", row, first);
    consoleWrite(kConsole, "\x1b[32m%s\x1b[m", second);
    consoleWrite(kConsole, "\x1b[33m%s\x1b[m", third);
  }
}

int iconTop() {
  return (gMenu.menuRow - 1) * kTextRowPixelLines;
}

void showPlace() {
  consoleWrite(kConsole, "\x1b[25;78H%d/%d", gMenu.menuPage, pageCount());
  consoleWrite(kConsole, "\x1b[%d;1H", gMenu.menuRow);
  drawMenuIcon(kIconColour, 0, iconTop());
}

void turnToPage(int page, int count) {
  gMenu.menuPage = static_cast<std::int16_t>(page);
  gMenu.lastMenuRow = static_cast<std::int16_t>(lastMenuRowOf(page, pageCount(), count));
  // With a single page the listing drawn by runTitleMenu stays in place; otherwise rows 3 and
  // below are cleared and refilled.
  if (pageCount() != 1) {
    consoleWrite(kConsole, "\x1b[3;1H\x1b[J");
    drawEntries(count);
  }
}

void moveDown(int count) {
  // The old icon is erased before the row changes, because iconTop reads gMenu.menuRow.
  drawMenuIcon(kEraseColour, 0, iconTop());
  if (gMenu.menuRow < gMenu.lastMenuRow) {
    ++gMenu.menuRow;
  } else {
    gMenu.menuRow = kMenuFirstRow;
    turnToPage(gMenu.menuPage == pageCount() ? 1 : gMenu.menuPage + 1, count);
  }
  showPlace();
}

void moveUp(int count) {
  drawMenuIcon(kEraseColour, 0, iconTop());
  if (gMenu.menuRow > kMenuFirstRow) {
    --gMenu.menuRow;
  } else {
    // turnToPage runs first so that lastMenuRow belongs to the new page before the row is set to
    // it.
    turnToPage(gMenu.menuPage == 1 ? pageCount() : gMenu.menuPage - 1, count);
    gMenu.menuRow = gMenu.lastMenuRow;
  }
  showPlace();
}

void leaveOnEscape() {
  if (readPort(kKeyboardDataPort) != kEscapeScanCode) {
    consoleWrite(kConsole, "\a");
    return;
  }
  endProgram();
}

}  // namespace

int runTitleMenu(std::int16_t count) {
  // Clamping keeps entry indexes between 0 and kMaxCatalogueEntries; a negative count lists
  // nothing.
  const int entries = std::clamp<int>(count, 0, kMaxCatalogueEntries);
  clearScreen(4);
  drawTitleBar();
  printProgramTitle();
  drawEntries(entries);
  showPlace();
  // Keys typed while the presentation ran, or before the menu was up, are not meant for it.
  while (keyWaiting()) waitKey();
  for (;;) {
    switch (waitKey()) {
      case kKeyReturn:
        // Example: page 2 with row kMenuFirstRow + 4 gives index kMenuEntriesPerPage + 4.
        return (gMenu.menuPage - 1) * kMenuEntriesPerPage + gMenu.menuRow - kMenuFirstRow;
      case kKeyDown:
        moveDown(entries);
        break;
      case kKeyUp:
        moveUp(entries);
        break;
      case kKeyEscape:
        leaveOnEscape();
        break;
      default:
        consoleWrite(kConsole, "\a");
        break;
    }
  }
}

}  // namespace qa98
