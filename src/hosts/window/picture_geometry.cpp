/*
 * Works out the picture's size and place from plain integers, with no shared state.
 * unscaledPictureSize gives the scale-1 size for an aspect. largestFittingScale divides an area by
 * that size, and initialScale and placePicture build on it to choose a new window's scale and the
 * centred rectangle in an output. wholeMultipleWithin always measures against the square 640 × 400
 * size, whatever the final aspect.
 */
#include "hosts/window/picture_geometry.h"

#include <algorithm>

namespace qa98::host {

namespace {
constexpr int kDefaultScale = 2;
}

PictureSize unscaledPictureSize(AspectRatio aspect) {
  return aspect == AspectRatio::monitor ? PictureSize{640, 480} : PictureSize{640, 400};
}

int largestFittingScale(int areaWidth, int areaHeight, AspectRatio aspect) {
  const PictureSize size = unscaledPictureSize(aspect);
  // Integer division floors each direction and the smaller result wins. For example, a 1920 × 1080
  // area at the square aspect gives min(3, 2) = 2, and an area smaller than the picture still
  // gives 1.
  return std::max(1, std::min(areaWidth / size.width, areaHeight / size.height));
}

int initialScale(int requestedScale, int usableWidth, int usableHeight, AspectRatio aspect) {
  const int wanted = requestedScale > 0 ? requestedScale : kDefaultScale;
  // An unknown usable area (0 × 0 after a failed query) leaves the wanted scale unreduced.
  if (usableWidth <= 0 || usableHeight <= 0) return wanted;
  return std::min(wanted, largestFittingScale(usableWidth, usableHeight, aspect));
}

PictureRect placePicture(int outputWidth, int outputHeight, AspectRatio aspect) {
  const PictureSize size = unscaledPictureSize(aspect);
  outputWidth = std::max(outputWidth, 1);
  outputHeight = std::max(outputHeight, 1);
  int width = 0;
  int height = 0;
  // For example, a 1920 × 1080 output at the monitor aspect gets scale min(3, 2) = 2, a 1280 × 960
  // picture, placed at (320, 60).
  if (outputWidth >= size.width && outputHeight >= size.height) {
    const int scale = largestFittingScale(outputWidth, outputHeight, aspect);
    width = size.width * scale;
    height = size.height * scale;
  } else if (outputWidth * size.height <= outputHeight * size.width) {
    // Narrower than the picture's aspect: the width limits.
    width = outputWidth;
    // The cross-multiplied test compares the output's ratio with the picture's without dividing.
    // For example, a 320 × 400 square output passes it (320·400 ≤ 400·640), so the picture is 320
    // wide and 320·400/640 = 200 high.
    height = std::max(1, outputWidth * size.height / size.width);
  } else {
    height = outputHeight;
    // Here the height limits. For example, a 600 × 300 square output gets a picture 300·640/400 =
    // 480 wide.
    width = std::max(1, outputHeight * size.width / size.height);
  }
  // Integer halving puts an odd leftover pixel on the right or at the bottom.
  return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

}  // namespace qa98::host

namespace qa98::host {

PictureSize wholeMultipleWithin(PictureSize finalSize) {
  // The enlargement starts from the 640 × 400 texture, so the square size is used even for the
  // monitor aspect. Each direction is floored separately and kept at least 1. For example, a final
  // 1280 × 960 gives 1280 × 800.
  const PictureSize machine = unscaledPictureSize(AspectRatio::square);
  return {machine.width * std::max(1, finalSize.width / machine.width),
          machine.height * std::max(1, finalSize.height / machine.height)};
}

}  // namespace qa98::host
