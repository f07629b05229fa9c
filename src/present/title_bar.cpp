/*
 * Draws the title bar as a rectangle filled in kTitleBarColour at the kTitleBar corners on the
 * drawing page. Prints the first caption on text row 1 through standard error using escape
 * sequences.
 */
#include "present/title_bar.h"

#include "content/image_data.h"
#include "machine/services.h"
#include "program_base/screen_layout.h"

namespace qa98 {

namespace {

constexpr int kFilled = 3;  // drawRectangle's control for a filled rectangle

}  // namespace

void drawTitleBar() {
  setDrawColour(kTitleBarColour);
  drawRectangle(kFilled, kTitleBar.x1, kTitleBar.y1, kTitleBar.x2, kTitleBar.y2);
}

void printProgramTitle() {
  consoleWrite(ConsoleHandle::standardError, "\x1b[1;4H\x1b[2K\x1b[34m%s\x1b[m", gCaptions.text[0]);
}

}  // namespace qa98
