/*
 * Checks where screenshots go and how they are named. picturesFolderFrom chooses a folder from an
 * optional pictures path and a home path. saveScreenshotPng writes the given bytes into a folder
 * under a name stamped with the time, returning either the path or an error text. The PNG bytes
 * here are plain strings, since only file names, file contents and errors are compared.
 */
#include "hosts/window/screenshot_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using qa98::host::picturesFolderFrom;
using qa98::host::saveScreenshotPng;

// The desktop's pictures folder where it names one that is there; the home directory else;
// never a relative path, which would be the directory qa98 was started in.
TEST(ScreenshotFolder, IsThePicturesFolderThatIsThereElseHome) {
  qa98::test::TemporaryDirectory home;
  const fs::path pictures = home.path() / "Pictures";
  fs::create_directories(pictures);
  const std::string homeText = home.path().string();
  // A pictures path is used only when it is absolute and exists. A relative name, an empty one or
  // a directory that is not there all fall back to home.
  EXPECT_EQ(picturesFolderFrom(pictures.string(), homeText.c_str()), pictures);
  EXPECT_EQ(picturesFolderFrom(std::nullopt, homeText.c_str()), home.path());
  EXPECT_EQ(picturesFolderFrom("", homeText.c_str()), home.path());
  EXPECT_EQ(picturesFolderFrom("Pictures", homeText.c_str()), home.path());
  EXPECT_EQ(picturesFolderFrom((home.path() / "Bilder").string(), homeText.c_str()), home.path());
  // With no home, or a home that does not exist, there is no folder at all.
  EXPECT_EQ(picturesFolderFrom(std::nullopt, nullptr), std::nullopt);
  EXPECT_EQ(picturesFolderFrom(std::nullopt, (home.path() / "gone").c_str()), std::nullopt);
}

// Shots in one second take the next free name; a file already there, whoever made it, stays.
TEST(ScreenshotFile, NeverReplacesAFileAndTakesTheNextFreeName) {
  qa98::test::TemporaryDirectory folder;
  // Fixed time, formatted here with the same local-time pattern, so the expected names don't
  // depend on when the test runs.
  const std::time_t when = 1'800'000'000;
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const fs::path first = folder.path() / (std::string("qa98-") + stamp + ".png");
  // Taking the plain name first forces suffixes: the first free name is -2, then -3. The existing
  // file keeps its bytes.
  qa98::test::writeWholeFile(first, "someone's picture");

  const auto second = saveScreenshotPng(folder.path(), "png one", when);
  const auto third = saveScreenshotPng(folder.path(), "png two", when);
  EXPECT_EQ(second.error, "");
  EXPECT_EQ(second.path, folder.path() / (std::string("qa98-") + stamp + "-2.png"));
  EXPECT_EQ(third.path, folder.path() / (std::string("qa98-") + stamp + "-3.png"));
  EXPECT_EQ(qa98::test::readWholeFile(first), "someone's picture");
  EXPECT_EQ(qa98::test::readWholeFile(second.path), "png one");
  EXPECT_EQ(qa98::test::readWholeFile(third.path), "png two");
}

TEST(ScreenshotFile, AFolderThatCannotTakeItIsNamedWithTheReason) {
  qa98::test::TemporaryDirectory scratch;
  // The missing folder is not created. The error names both the folder and the system's reason.
  const auto saved = saveScreenshotPng(scratch.path() / "missing", "png", 1'800'000'000);
  EXPECT_TRUE(saved.path.empty());
  EXPECT_NE(saved.error.find((scratch.path() / "missing").string()), std::string::npos)
      << saved.error;
  EXPECT_NE(saved.error.find("No such file or directory"), std::string::npos) << saved.error;
}

}  // namespace
