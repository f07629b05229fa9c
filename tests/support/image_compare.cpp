/*
 * Reads and writes 8-bit RGB PNGs and compares a rendered picture with a golden reference pixel by
 * pixel. Writing goes through writeRgbPng. Reading uses libpng's simplified API and asks for RGB,
 * so files in other layouts are converted as they are read. matchesReference writes a missing
 * reference and fails; on a size mismatch or any differing pixel it also fails and writes the
 * picture as <name>-ACTUAL.png beside the reference, and on a match it removes that file.
 */
#include "support/image_compare.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <string>

#include "common/png_file.h"

namespace qa98::test {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool writePng(const std::filesystem::path& path, const RgbImage& image) {
  // The error text is dropped; callers see only success or failure.
  std::string error;
  return writeRgbPng(path, image.pixels, image.width, image.height, error);
}

bool readPng(const std::filesystem::path& path, RgbImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // The format is set between begin and finish so that libpng converts whatever the file holds to
  // three bytes a pixel.
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.assign(PNG_IMAGE_SIZE(png), 0);
  // A row stride of 0 means packed rows, width * 3 bytes each; on failure the image is freed here,
  // while a successful finish releases it itself.
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  return true;
}

std::filesystem::path goldenPath(const std::string& name) {
  return std::filesystem::path(QA98_TEST_DATA_DIR) / "golden" / (name + ".png");
}

::testing::AssertionResult matchesReference(const std::string& name, const RgbImage& image) {
  const auto reference = goldenPath(name);
  RgbImage expected;
  if (!std::filesystem::exists(reference)) {
    std::filesystem::create_directories(reference.parent_path());
    writePng(reference, image);
    return ::testing::AssertionFailure()
           << "no reference " << reference << ": written from this run; check it by eye, "
           << "then commit it";
  }
  if (!readPng(reference, expected)) {
    return ::testing::AssertionFailure() << "cannot read reference " << reference;
  }
  // The stem is the reference's file name without ".png", so "menu" gives menu-ACTUAL.png in the
  // same folder.
  const auto actualPath = reference.parent_path() / (reference.stem().string() + "-ACTUAL.png");
  // Sizes are checked first, so the pixel loop can index expected.pixels with the picture's
  // offsets.
  if (expected.width != image.width || expected.height != image.height) {
    writePng(actualPath, image);
    return ::testing::AssertionFailure()
           << "size " << image.width << "x" << image.height << " differs from the reference's "
           << expected.width << "x" << expected.height << "; wrote " << actualPath;
  }
  int differing = 0;
  int firstX = -1;
  int firstY = -1;
  // Steps three bytes a pixel; with width 640, byte 1929 is pixel 643, at (3, 1).
  for (std::size_t index = 0; index < image.pixels.size(); index += 3) {
    if (image.pixels[index] != expected.pixels[index] ||
        image.pixels[index + 1] != expected.pixels[index + 1] ||
        image.pixels[index + 2] != expected.pixels[index + 2]) {
      // Only the first differing pixel's position is kept, while the count covers every
      // difference.
      if (differing == 0) {
        firstX = static_cast<int>(index / 3) % image.width;
        firstY = static_cast<int>(index / 3) / image.width;
      }
      ++differing;
    }
  }
  if (differing == 0) {
    std::filesystem::remove(actualPath);
    return ::testing::AssertionSuccess();
  }
  writePng(actualPath, image);
  return ::testing::AssertionFailure()
         << differing << " pixels differ from " << reference << ", the first at (" << firstX << ", "
         << firstY << "); wrote " << actualPath;
}

}  // namespace qa98::test
