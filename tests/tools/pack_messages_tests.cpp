// What qa98pack says when a user's files are not what it needs: each message names the file,
// the fault and the next step, as a user meets them through the real binary.

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/pack_run.h"
#include "support/test_support.h"

namespace qa98::pack {
namespace {

namespace fs = std::filesystem;
using test::quotedPath;
using test::runPackTool;
using test::TemporaryDirectory;
using test::writeWholeFile;

// The smallest source: a title, one question line and one answer line. The "7 lines, 41 bytes" in
// TextAndCheckSayWhatTheyDidUnlessQuiet come from it, so editing kSet changes that expectation.
const std::string kSet = "title: ＱＡ\n[question]\nq\n[answer]\na\n";

// Captions and the sample portraits (text grids) in `directory`, for qa98pack image.
void writeImageSources(const fs::path& directory) {
  writeWholeFile(directory / "captions.txt", "ＱＡ\n質問\n答え\n");
  // These are the sample portrait grids; each case below then removes, renames or replaces one of
  // them.
  fs::copy(fs::path(QA98_SOURCE_DIR) / "samples" / "portraits", directory / "portraits");
}

// A 48 x 48 RGBA portrait, black, with `seeThrough` pixels of it half transparent.
void writeRgbaPortrait(const fs::path& path, int seeThrough) {
  // All samples start at zero, so every pixel is black. Pixels are numbered row by row, and the
  // first `seeThrough` of them get alpha 128 while the rest get 255; a seeThrough of 0 gives a
  // fully opaque picture.
  std::vector<png_byte> pixels(48 * 48 * 4, 0);
  for (int pixel = 0; pixel < 48 * 48; ++pixel)
    pixels[pixel * 4 + 3] = pixel < seeThrough ? 128 : 255;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 48;
  image.height = 48;
  image.format = PNG_FORMAT_RGBA;
  // ASSERT_TRUE in a void helper returns only from the helper, and the calling test goes on.
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr));
}

std::string imageCommand(const fs::path& directory) {
  return "image --captions " + quotedPath(directory / "captions.txt") + " --portraits " +
         quotedPath(directory / "portraits") + " -o " + quotedPath(directory / "qaimg.dat");
}

struct MessageCase {
  // operator<< and PrintToStringParamName make this the test name, so each name must be unique and
  // a valid identifier.
  const char* name;
  // Makes the files in the directory and gives the arguments of qa98pack.
  std::function<std::string(const fs::path&)> prepare;
  // The directory is prefixed to this path, and ": " is appended, before it is searched for in the
  // output.
  const char* file;   // the file named, relative to the directory, with its line
  const char* fault;  // what is wrong
  const char* step;   // what to do
};

std::ostream& operator<<(std::ostream& out, const MessageCase& message) {
  return out << message.name;
}

class PackMessage : public testing::TestWithParam<MessageCase> {};

// Each case gets a fresh directory and must exit 1. The file, the fault and the step are each
// looked for anywhere in the output, in any order.
TEST_P(PackMessage, NamesTheFileTheFaultAndTheStep) {
  TemporaryDirectory directory;
  const test::PackRun run = runPackTool(GetParam().prepare(directory.path()));
  EXPECT_EQ(run.status, 1);
  const std::string& output = run.output;
  EXPECT_NE(output.find((directory.path() / GetParam().file).string() + ": "), std::string::npos)
      << output;
  EXPECT_NE(output.find(GetParam().fault), std::string::npos) << output;
  EXPECT_NE(output.find(GetParam().step), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PackMessage,
    testing::Values(
        MessageCase{"TransparentPortrait",
                    [](const fs::path& directory) {
                      writeImageSources(directory);
                      fs::remove(directory / "portraits" / "03-student-cap.txt");
                      writeRgbaPortrait(directory / "portraits" / "03-student-cap.png", 300);
                      return imageCommand(directory);
                    },
                    "portraits/03-student-cap.png", "has transparency: qa98's portraits are opaque",
                    "flatten it on black"},
        MessageCase{"PortraitNamedWithOneDigit",
                    [](const fs::path& directory) {
                      // After the rename, no file carries the two-digit number 05. The message
                      // names the portrait as portraits/05.png and says that 5.txt is not read.
                      writeImageSources(directory);
                      fs::rename(directory / "portraits" / "05-boy-spiky.txt",
                                 directory / "portraits" / "5.txt");
                      return imageCommand(directory);
                    },
                    "portraits/05.png", "portraits/5.txt is not read for its name",
                    "call it 05.txt"},
        MessageCase{"PortraitWithAnUpperCaseExtension",
                    [](const fs::path& directory) {
                      // The upper-case extension keeps 05-face.PNG from being read for its number;
                      // the suggested name is in lower case.
                      writeImageSources(directory);
                      fs::remove(directory / "portraits" / "05-boy-spiky.txt");
                      writeRgbaPortrait(directory / "portraits" / "05-face.PNG", 0);
                      return imageCommand(directory);
                    },
                    "portraits/05.png", "portraits/05-face.PNG is not read for its name",
                    "call it 05-face.png"},
        MessageCase{"UnknownHeader",
                    [](const fs::path& directory) {
                      writeWholeFile(directory / "set.qa",
                                     "title: ＱＡ\n[qustion]\nq\n[answer]\na\n");
                      return "text " + quotedPath(directory / "set.qa") + " -o " +
                             quotedPath(directory / "qatxt.1");
                    },
                    "set.qa:2", "unknown header [qustion]", "did you mean [question]?"},
        MessageCase{"QuestionOfFiveRowsWithoutAnswer",
                    [](const fs::path& directory) {
                      writeWholeFile(directory / "set.qa",
                                     "title: ＱＡ\n[question]\nq\nr\ns\nt\nthe answer\n");
                      return "text " + quotedPath(directory / "set.qa") + " -o " +
                             quotedPath(directory / "qatxt.1");
                    },
                    "set.qa:7", "the [answer] is missing",
                    "write [answer] before its answer's first line"},
        MessageCase{"SourceNamedLikeADataFile",
                    [](const fs::path& directory) {
                      // The source sits under a data file's name. qaimg.dat is copied in, so the
                      // directory also holds the image that check looks for.
                      writeWholeFile(directory / "qatxt.1", kSet);
                      fs::copy(fs::path(QA98_SAMPLES_DIR) / "qaimg.dat", directory / "qaimg.dat");
                      return "check " + quotedPath(directory);
                    },
                    "qatxt.1", "is the source of a set (UTF-8 text with title:)",
                    "pack it with qa98pack text qatxt.1.qa -o qatxt.1"},
        MessageCase{"PixelsOffThePalette",
                    [](const fs::path& directory) {
                      writeImageSources(directory);
                      // Every pixel is 0x11 grey, which is off the palette. There are 48 × 48 =
                      // 2304 such pixels; the first 20 are named, and 2304 - 20 = 2284 are
                      // counted.
                      std::vector<png_byte> pixels(48 * 48 * 3, 0x11);
                      png_image image{};
                      image.version = PNG_IMAGE_VERSION;
                      image.width = 48;
                      image.height = 48;
                      image.format = PNG_FORMAT_RGB;
                      fs::remove(directory / "portraits" / "04-girl-bob.txt");
                      png_image_write_to_file(&image,
                                              (directory / "portraits" / "04-girl-bob.png").c_str(),
                                              0, pixels.data(), 0, nullptr);
                      return imageCommand(directory);
                    },
                    "portraits/04-girl-bob.png", "and 2,284 more pixels not in the palette",
                    "--nearest maps them"}),
    testing::PrintToStringParamName());

// text reports what it wrote, and check reports what it checked; --quiet silences both.
TEST(PackMessage, TextAndCheckSayWhatTheyDidUnlessQuiet) {
  TemporaryDirectory directory;
  writeWholeFile(directory.path() / "set.qa", kSet);
  fs::copy(fs::path(QA98_SAMPLES_DIR) / "qaimg.dat", directory.path() / "qaimg.dat");
  const std::string text = "text " + quotedPath(directory.path() / "set.qa") + " -o " +
                           quotedPath(directory.path() / "qatxt.1");
  EXPECT_EQ(runPackTool(text).output, "wrote " + (directory.path() / "qatxt.1").string() +
                                          " from " + (directory.path() / "set.qa").string() +
                                          ": 7 lines, 41 bytes\n");
  EXPECT_EQ(runPackTool(text + " --quiet").output, "");
  EXPECT_EQ(
      runPackTool("check " + quotedPath(directory.path())).output,
      "checked " + directory.path().string() + ": 1 text data file and qaimg.dat, no problems\n");
  EXPECT_EQ(runPackTool("check --quiet " + quotedPath(directory.path())).output, "");
}

// --help comes from the man pages: no markup of theirs may show.
TEST(PackMessage, HelpShowsNoMarkup) {
  for (const char* command : {"--help", "text --help", "image --help", "unpack --help",
                              "check --help", "rekey --help", "preview --help"}) {
    SCOPED_TRACE(command);
    std::string help = runPackTool(command).output;
    // "qatxt.*" is 7 characters long and is a file pattern in the help text, so it is removed
    // first. After that, no '*' or '_' may remain anywhere, so the help cannot contain a plain
    // underscore either.
    for (std::size_t at; (at = help.find("qatxt.*")) != std::string::npos;) help.erase(at, 7);
    EXPECT_EQ(help.find_first_of("*_"), std::string::npos) << help;
  }
}

}  // namespace
}  // namespace qa98::pack
