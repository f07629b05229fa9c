#pragma once
// The title bar over the stage and the title menu: a white band behind text row 1 with the
// program title on it. The stage draws the band once, with its frame, and prints the title at
// each presentation; the menu does both each time it opens.

namespace qa98 {

// The band, on the drawing page; the drawing colour stays white.
void drawTitleBar();
// The program title (the first caption) from column 4 of text row 1, the row cleared first, in
// blue.
void printProgramTitle();

}  // namespace qa98
