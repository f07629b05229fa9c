#pragma once
// How colours reach the terminal: as 24-bit colour where the terminal says it has it
// (COLORTERM truecolor or 24bit), else as the nearest of the 256-colour palette's fixed part,
// its 6 × 6 × 6 cube and grey ramp. The first 16 entries are left out: themes change them.

#include <string>

#include "hosts/terminal/cell_colours.h"

namespace qa98::host {

enum class ColourDepth { trueColour, palette256 };

// From the value of COLORTERM (null when unset).
ColourDepth colourDepthFromEnvironment(const char* colorTerm);

// The entry 16..255 nearest to the colour, and the colour of an entry.
int nearestPaletteIndex(TerminalColour colour);
TerminalColour paletteColour(int index);

enum class ColourLayer { foreground, background };

// The SGR parameters that set a colour, with a leading ";": ";38;2;R;G;B" or ";48;5;N".
std::string colourParameters(ColourLayer layer, TerminalColour colour, ColourDepth depth);
// The same, appended to `out`: a frame builds no string per cell.
void appendColourParameters(std::string& out, ColourLayer layer, TerminalColour colour,
                            ColourDepth depth);
// A number in decimal, appended to `out`.
void appendDecimal(std::string& out, int value);

}  // namespace qa98::host
