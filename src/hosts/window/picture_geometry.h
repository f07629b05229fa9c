#pragma once
// Where the 640 × 400 picture goes in a window or on a screen. The picture is shown at whole
// multiples of its size, nearest neighbour, so that every machine pixel becomes the same
// block of screen pixels; what is left over is a black border. The monitor aspect stretches
// the 400 lines to a 4:3 picture, as the machine's displays did.

#include "hosts/options.h"

namespace qa98::host {

struct PictureSize {
  int width = 0;
  int height = 0;
};

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The picture at scale 1: 640 × 400, or 640 × 480 with the monitor aspect.
PictureSize unscaledPictureSize(AspectRatio aspect);

// The largest whole scale at which the picture fits into the area; at least 1.
int largestFittingScale(int areaWidth, int areaHeight, AspectRatio aspect);

// The scale of a new window: the one asked for, else 2; either reduced to the largest that fits
// into the usable area of the display (0 × 0 when that is unknown), and never below 1.
int initialScale(int requestedScale, int usableWidth, int usableHeight, AspectRatio aspect);

// The picture's place in an output of the given size: the largest whole multiple that fits,
// centred. An output smaller than scale 1 gets the picture shrunk to fit, its aspect kept.
PictureRect placePicture(int outputWidth, int outputHeight, AspectRatio aspect);

// The monitor aspect's first step: the 640 × 400 picture enlarged by whole numbers, nearest
// neighbour, as far as it stays within the final size in each direction (at least 1 × 1). The
// smooth stretch from there to the final size then keeps every stroke the same width.
PictureSize wholeMultipleWithin(PictureSize finalSize);

}  // namespace qa98::host
