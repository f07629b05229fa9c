/*
 * Checks that writeRgbPng replaces an existing file with a complete PNG and leaves no other entry
 * in the directory. It also checks that a failed write puts its reason in the error string while
 * the older file keeps its bytes. picture builds a one-shade RGB buffer. entries lists the
 * directory, so any leftover temporary file would show up in the comparison.
 */
#include "common/png_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/image_compare.h"
#include "support/test_support.h"

namespace qa98 {
namespace {

namespace fs = std::filesystem;

// Three bytes a pixel, so picture(4, 2, shade) gives 24 bytes.
std::vector<std::uint8_t> picture(int width, int height, std::uint8_t shade) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3, shade);
}

std::vector<fs::path> entries(const fs::path& directory) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(directory)) found.push_back(entry.path());
  return found;
}

TEST(PngFile, AWriteReplacesAnOlderPictureWholeAndLeavesNoTemporary) {
  test::TemporaryDirectory directory;
  const fs::path path = directory.path() / "shot.png";
  test::writeWholeFile(path, "an older file");
  std::string error;
  ASSERT_TRUE(writeRgbPng(path, picture(4, 2, 0x80), 4, 2, error)) << error;

  test::RgbImage read;
  ASSERT_TRUE(test::readPng(path, read));
  EXPECT_EQ(read.width, 4);
  EXPECT_EQ(read.pixels, picture(4, 2, 0x80));
  EXPECT_EQ(entries(directory.path()), std::vector<fs::path>{path});
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  // 0044 masks the group-read and other-read bits; the check passes if either one is set.
  EXPECT_NE(status.st_mode & 0044, 0U) << "the picture is readable by others, as a new file is";
}

TEST(PngFile, AFailedWriteSaysWhyAndLeavesTheOldFileAsItWas) {
  test::TemporaryDirectory directory;
  const fs::path path = directory.path() / "shot.png";
  test::writeWholeFile(path, "an older file");
  std::string error;

  // The buffer holds 4×2 pixels, but the call claims 5×2, so the sizes disagree and the write is
  // refused.
  EXPECT_FALSE(writeRgbPng(path, picture(4, 2, 0), 5, 2, error));
  EXPECT_NE(error.find("wrong size"), std::string::npos) << error;

  const fs::path missing = directory.path() / "no-such-directory" / "shot.png";
  // The parent directory does not exist, so the error carries the system's text for ENOENT.
  EXPECT_FALSE(writeRgbPng(missing, picture(4, 2, 0), 4, 2, error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;

  EXPECT_EQ(test::readWholeFile(path), "an older file");
  EXPECT_EQ(entries(directory.path()), std::vector<fs::path>{path});
}

}  // namespace
}  // namespace qa98
