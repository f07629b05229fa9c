/*
 * Checks where the window places and scales the picture: placePicture for any output size,
 * initialScale for a new window, and wholeMultipleWithin for the monitor aspect's whole-number
 * stage. The first test checks properties over a grid of sizes for both aspects, taking the
 * unscaled size from unscaledPictureSize, rather than exact rectangles. The other two compare
 * results against tables.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "hosts/window/picture_geometry.h"

namespace {

using qa98::host::AspectRatio;
using qa98::host::PictureRect;

// For every output size: the picture lies inside, centred, with its aspect; at a whole
// multiple, the largest that fits, whenever scale 1 fits at all.
TEST(PictureGeometry, PictureIsCentredAtTheLargestWholeMultipleThatFits) {
  // The sizes include exact multiples, one just a pixel short (1279x800), very wide and very tall
  // outputs, and sizes too small for scale 1, down to 1x1.
  const int sizes[][2] = {{640, 400},  {1280, 800}, {1279, 800}, {1920, 1080}, {3840, 2160},
                          {700, 1000}, {2000, 420}, {320, 200},  {100, 600},   {1, 1}};
  for (AspectRatio aspect : {AspectRatio::square, AspectRatio::monitor}) {
    const qa98::host::PictureSize unscaled = qa98::host::unscaledPictureSize(aspect);
    for (const auto& size : sizes) {
      const int width = size[0];
      const int height = size[1];
      // Labels each failure with its size and aspect, since one loop covers twenty combinations.
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) +
                   (aspect == AspectRatio::monitor ? " monitor" : " square"));
      const PictureRect place = qa98::host::placePicture(width, height, aspect);
      EXPECT_GE(place.x, 0);
      EXPECT_GE(place.y, 0);
      EXPECT_LE(place.x + place.width, width);
      EXPECT_LE(place.y + place.height, height);
      // Centring allows a pixel of slack because an odd leftover cannot split evenly. For a
      // leftover of 639 pixels, x of 319 or 320 both pass.
      EXPECT_LE(std::abs(2 * place.x + place.width - width), 1);
      EXPECT_LE(std::abs(2 * place.y + place.height - height), 1);
      if (width >= unscaled.width && height >= unscaled.height) {
        ASSERT_EQ(place.width % unscaled.width, 0);
        const int scale = place.width / unscaled.width;
        EXPECT_EQ(place.height, unscaled.height * scale);
        // One size larger must overflow at least one side, which makes the chosen scale the
        // largest that fits.
        EXPECT_TRUE(unscaled.width * (scale + 1) > width || unscaled.height * (scale + 1) > height);
      } else {
        // Shrunk: one side fills the output, the aspect kept to a pixel.
        EXPECT_TRUE(place.width == width || place.height == height);
        // Cross-multiplied so no division rounds. A difference of up to unscaled.width means the
        // height may be off by at most one pixel.
        EXPECT_NEAR(place.width * unscaled.height, place.height * unscaled.width, unscaled.width);
      }
    }
  }
}

TEST(PictureGeometry, NewWindowTakesTheAskedScaleElseTwoIfItFits) {
  struct Case {
    int requested;
    int usableWidth;
    int usableHeight;
    AspectRatio aspect;
    int scale;
  };
  // Columns are the requested scale (0 for none), the usable area, the aspect and the expected
  // scale. A zero area never lowers the scale: 0 gives 2 and 3 gives 3. A request that does not
  // fit drops to what fits, so 16 on 3840x2160 gives 5.
  const Case cases[] = {
      {0, 1920, 1080, AspectRatio::square, 2},  {0, 3840, 2160, AspectRatio::square, 2},
      {0, 1024, 768, AspectRatio::square, 1},   {0, 1280, 900, AspectRatio::monitor, 1},
      {0, 1280, 960, AspectRatio::monitor, 2},  {0, 0, 0, AspectRatio::square, 2},
      {3, 1024, 768, AspectRatio::square, 1},   {1, 3840, 2160, AspectRatio::monitor, 1},
      {3, 1600, 1000, AspectRatio::square, 2},  {3, 0, 0, AspectRatio::square, 3},
      {16, 3840, 2160, AspectRatio::square, 5},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(std::to_string(item.requested) + " in " + std::to_string(item.usableWidth) + "x" +
                 std::to_string(item.usableHeight));
    EXPECT_EQ(
        qa98::host::initialScale(item.requested, item.usableWidth, item.usableHeight, item.aspect),
        item.scale);
  }
}

// The monitor aspect first enlarges by whole numbers within the final size, each direction on
// its own, then stretches smoothly the rest of the way.
TEST(PictureGeometry, MonitorAspectEnlargesByWholeNumbersBeforeTheSmoothStretch) {
  struct Case {
    qa98::host::PictureSize finalSize;
    qa98::host::PictureSize enlarged;
  };
  // Each direction takes its own whole factor, so 1333x1000 becomes 1280x800. In the last row,
  // 320x240 still gives 640x400, larger than the final size.
  const Case cases[] = {
      {{640, 480}, {640, 400}},    {{1280, 960}, {1280, 800}}, {{1920, 1440}, {1920, 1200}},
      {{1333, 1000}, {1280, 800}}, {{320, 240}, {640, 400}},
  };
  for (const Case& item : cases) {
    const qa98::host::PictureSize enlarged = qa98::host::wholeMultipleWithin(item.finalSize);
    EXPECT_EQ(enlarged.width, item.enlarged.width) << item.finalSize.width;
    EXPECT_EQ(enlarged.height, item.enlarged.height) << item.finalSize.height;
  }
}

}  // namespace
