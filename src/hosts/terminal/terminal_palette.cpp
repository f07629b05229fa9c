/*
 * Turns colours into the SGR parameters a terminal understands. COLORTERM chooses between 24-bit
 * colour and the 256-colour palette. For the palette, nearestPaletteIndex finds the closest cube
 * point and the closest grey step, gets the colour of each from paletteColour, and keeps whichever
 * is nearer by squared distance.
 */
#include "hosts/terminal/terminal_palette.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace qa98::host {

namespace {

constexpr int kCubeStart = 16;
constexpr int kGreyStart = 232;
constexpr int kPaletteSize = 256;
// The channel values of the cube's six steps. The gaps are uneven, 95 and then 40 each, so the
// nearest level can't be found by dividing.
constexpr std::array<std::uint8_t, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int squaredDistance(TerminalColour first, TerminalColour second) {
  const int red = first.red - second.red;
  const int green = first.green - second.green;
  const int blue = first.blue - second.blue;
  return red * red + green * green + blue * blue;
}

}  // namespace

ColourDepth colourDepthFromEnvironment(const char* colorTerm) {
  if (colorTerm == nullptr) return ColourDepth::palette256;
  const std::string_view value = colorTerm;
  // Only these two exact values choose 24-bit colour; any other value, including one that differs
  // only in case, gets the palette.
  return value == "truecolor" || value == "24bit" ? ColourDepth::trueColour
                                                  : ColourDepth::palette256;
}

TerminalColour paletteColour(int index) {
  if (index >= kGreyStart && index < kPaletteSize) {
    // Index 232 gives 8 and index 255 gives 238, in steps of 10.
    const auto level = static_cast<std::uint8_t>(8 + 10 * (index - kGreyStart));
    return {level, level, level};
  }
  if (index < kCubeStart || index >= kGreyStart) return {};
  const int cube = index - kCubeStart;
  // The index is read as base-6 digits: index 102 is cube 86, which gives levels 2, 2 and 2, so
  // the colour is (135, 135, 135).
  return {kCubeLevels[cube / 36], kCubeLevels[(cube / 6) % 6], kCubeLevels[cube % 6]};
}

int nearestPaletteIndex(TerminalColour colour) {
  // The cube is a grid, so its nearest point is the nearest level in each channel; the grey
  // ramp's nearest is the step nearest to the mean of the channels.
  const auto nearestLevel = [](std::uint8_t value) {
    int best = 0;
    for (int level = 1; level < static_cast<int>(kCubeLevels.size()); ++level) {
      // The strict comparison keeps the lower level when two are equally near.
      if (std::abs(value - kCubeLevels[level]) < std::abs(value - kCubeLevels[best])) best = level;
    }
    return best;
  };
  const int cube = kCubeStart + 36 * nearestLevel(colour.red) + 6 * nearestLevel(colour.green) +
                   nearestLevel(colour.blue);
  const int mean = (colour.red + colour.green + colour.blue) / 3;
  // Rounds to the nearest grey step and clamps it to 0..23: a mean of 128 gives 125 / 10 = 12,
  // which is index 244 at level 128.
  const int grey = kGreyStart + std::clamp((mean - 8 + 5) / 10, 0, kPaletteSize - kGreyStart - 1);
  // Grey wins only when it is strictly closer. For (128, 128, 128), grey 244 is an exact match,
  // while cube 102 is 147 away.
  return squaredDistance(colour, paletteColour(grey)) < squaredDistance(colour, paletteColour(cube))
             ? grey
             : cube;
}

std::string colourParameters(ColourLayer layer, TerminalColour colour, ColourDepth depth) {
  std::string parameters;
  appendColourParameters(parameters, layer, colour, depth);
  return parameters;
}

void appendColourParameters(std::string& out, ColourLayer layer, TerminalColour colour,
                            ColourDepth depth) {
  out += layer == ColourLayer::foreground ? ";38" : ";48";
  if (depth == ColourDepth::palette256) {
    out += ";5;";
    appendDecimal(out, nearestPaletteIndex(colour));
    return;
  }
  out += ";2;";
  appendDecimal(out, colour.red);
  out += ';';
  appendDecimal(out, colour.green);
  out += ';';
  appendDecimal(out, colour.blue);
}

void appendDecimal(std::string& out, int value) {
  char digits[16];
  const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

}  // namespace qa98::host
