#pragma once
// Golden images: a picture compared pixel for pixel with a reference PNG under
// tests/data/golden/. A missing reference is written out and the test fails, so that a new
// reference is looked at before it is committed; a mismatch writes <name>-ACTUAL.png beside
// the reference.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qa98::test {

// An 8-bit RGB picture, rows top to bottom, three bytes a pixel.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

bool writePng(const std::filesystem::path& path, const RgbImage& image);
// False when the file is missing or is not a PNG that reads as 8-bit RGB.
bool readPng(const std::filesystem::path& path, RgbImage& image);

std::filesystem::path goldenPath(const std::string& name);

// Compares with tests/data/golden/<name>.png.
::testing::AssertionResult matchesReference(const std::string& name, const RgbImage& image);

}  // namespace qa98::test
