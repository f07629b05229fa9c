// qa98pack preview: the screens of a sample set as qa98 itself shows them, once each, in
// reading order, and the sheet of them all; run in-process without leaving its directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/run.h"
#include "qa98pack/cli.h"
#include "support/argument_vector.h"
#include "support/headless_run.h"
#include "support/image_compare.h"
#include "support/pack_run.h"
#include "support/test_support.h"

namespace qa98::pack {
namespace {

namespace fs = std::filesystem;
using test::quotedPath;
using test::RgbImage;
using test::TemporaryDirectory;

// Sorted because directory_iterator yields entries in no fixed order; only the directory's direct
// entries are listed, not those in subfolders.
const fs::path kSamples = QA98_SAMPLES_DIR;

std::vector<std::string> fileNames(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A PNG that cannot be read adds a non-fatal failure naming the path and returns a default image,
// so the pixel comparisons after it fail instead of the test stopping.
RgbImage readImage(const fs::path& path) {
  RgbImage image;
  EXPECT_TRUE(test::readPng(path, image)) << path;
  return image;
}

// Runs qa98pack inside the test process, so a change of working directory made by the command
// would still be seen by the check after the run.
int runInProcess(std::vector<std::string> arguments) {
  std::vector<char*> argv = qa98::test::argumentVector(arguments);
  return runPackCommand(qa98::test::argumentCount(argv), argv.data());
}

TEST(Preview, ShowsEachScreenOfASetOnceInReadingOrderAsQa98ShowsIt) {
  TemporaryDirectory directory;
  const fs::path out = directory.path() / "preview";
  const fs::path before = fs::current_path();
  ASSERT_EQ(runInProcess({"qa98pack", "preview", (kSamples / "qatxt.4").string(), "--image",
                          (kSamples / "qaimg.dat").string(), "-o", out.string()}),
            0);
  EXPECT_EQ(fs::current_path(), before);
  // Numbered prefixes make the sorted names follow reading order: the fourth question takes two
  // screens, 05 and 06, and the sheet comes last.
  EXPECT_EQ(fileNames(out),
            (std::vector<std::string>{"01-menu.png", "02-q1.png", "03-q2.png", "04-q3.png",
                                      "05-q4-1.png", "06-q4-2.png", "sheet.png"}));

  // qa98 itself, on the same files: the menu first, and the first question once Up has gone
  // back as far as it goes.
  fs::copy_file(kSamples / "qatxt.4", directory.path() / "qatxt.4");
  fs::copy_file(kSamples / "qaimg.dat", directory.path() / "qaimg.dat");
  std::string keys = "ret";
  for (int press = 0; press < 40; ++press) keys += ",up";
  const test::ProcessResult run = test::runQa98(
      directory.path(), {"--host=headless", "--keys=" + keys, "--snapshot-dir=shots"});
  // The headless run is expected to end with status 1; its error output is shown if it does not.
  ASSERT_EQ(run.exitStatus, 1) << run.standardError;
  // There are 41 keys, one ret and forty Up, so shot 0042 is the last if a shot is taken at start
  // and after each key; on the same count, 0001 is the menu compared below.
  const RgbImage firstQuestion = readImage(directory.path() / "shots" / "0042.png");
  EXPECT_EQ(readImage(out / "01-menu.png").pixels,
            readImage(directory.path() / "shots" / "0001.png").pixels);
  EXPECT_EQ(readImage(out / "02-q1.png").pixels, firstQuestion.pixels);
  // The two screens of the fourth question must differ, so its second page is not a copy of its
  // first.
  EXPECT_NE(readImage(out / "05-q4-1.png").pixels, readImage(out / "06-q4-2.png").pixels);

  const RgbImage sheet = readImage(out / "sheet.png");
  // The lower bounds only require room for half-size screens, three across and two down.
  EXPECT_GE(sheet.width, 3 * app::kPictureWidth / 2);
  EXPECT_GE(sheet.height, 2 * app::kPictureHeight / 2);
}

TEST(Preview, TakesASourceAndTheImageFileBesideItAndReplacesOnlyWhenForced) {
  TemporaryDirectory directory;
  const fs::path& path = directory.path();
  test::writeWholeFile(path / "set.qa",
                       "title: ＱＡ\n[question]\n一問目\n[answer]\n答え\n[question]\n二問目\n");
  // No --image is given, so the image file must be found beside set.qa under its usual name.
  fs::copy_file(kSamples / "qaimg.dat", path / "qaimg.dat");
  const std::string command =
      "preview " + quotedPath(path / "set.qa") + " -o " + quotedPath(path / "out");
  const test::PackRun first = test::runPackTool(command);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(fileNames(path / "out"),
            (std::vector<std::string>{"01-menu.png", "02-q1.png", "sheet.png"}));
  // Run again without --force: status 1, and the message names the first file in the way.
  const test::PackRun again = test::runPackTool(command);
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.output.find("01-menu.png: a file is already there"), std::string::npos);
  EXPECT_EQ(test::runPackTool(command + " --force").status, 0);
}

TEST(MachineFont, DrawsLabelsAsTheTextScreenDoes) {
  // "Q1 答", the escape sequence taken by the console as on the machine.
  const app::TextBitmap label = app::drawInMachineFont("Q1 \x1B[33m\x93\x9a");
  // Five cells of 8 pixels: Q, 1 and the space take one each and the two-byte character two; the
  // escape sequence takes none.
  EXPECT_EQ(label.width, 5 * 8);
  EXPECT_EQ(label.height, 16);
  int set = 0;
  for (const std::uint8_t pixel : label.pixels) set += pixel;
  // More than 40 set values means the glyphs were drawn rather than left blank.
  EXPECT_GT(set, 40);
  // A blank cell paints nothing.
  for (int row = 0; row < 16; ++row) {
    // Columns 16 to 23 are the third cell, the space; rows are 40 values apart, the bitmap's
    // width.
    for (int column = 16; column < 24; ++column) EXPECT_EQ(label.pixels[row * 40 + column], 0);
  }
}

}  // namespace
}  // namespace qa98::pack
