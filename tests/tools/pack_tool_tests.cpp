// qa98pack as its users run it: the binary, its exit statuses and its reports.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/png_file.h"
#include "formats/image_format.h"
#include "formats/text_format.h"
#include "qa98pack/portrait_files.h"
#include "support/pack_run.h"
#include "support/test_support.h"

namespace qa98::pack {
namespace {

namespace fs = std::filesystem;
using test::readWholeFile;
using test::TemporaryDirectory;
using test::writeWholeFile;

using ToolRun = test::PackRun;

// Thin wrapper, so that the tests below read as runs of the tool.
ToolRun runPack(const std::string& arguments) {
  return test::runPackTool(arguments);
}

std::string quoted(const fs::path& path) {
  return test::quotedPath(path);
}

// Help exits 0 and usage faults exit 2, and each output has to start with outputStart. A usage
// fault must also be exactly one line.
TEST(PackTool, HelpAndBadArguments) {
  const struct {
    const char* arguments;
    int status;
    const char* outputStart;
  } cases[] = {
      {"--help", 0, "qa98pack - make and check the data files of qa98\n\nSYNOPSIS"},
      {"check --help", 0, "usage: qa98pack check [DIR]"},
      {"image -h", 0, "usage: qa98pack image"},
      {"", 2, "qa98pack: no command given (see qa98pack --help)\n"},
      {"frobnicate", 2, "qa98pack: unknown command \"frobnicate\""},
      {"text", 2, "qa98pack text: give one source file (see qa98pack text --help)\n"},
      {"text a.qa", 2, "qa98pack text: give the output file once, with -o FILE"},
      {"text a.qa -o x -o y", 2, "qa98pack text: -o is given twice"},
      {"image --captions", 2, "qa98pack image: --captions needs a value"},
      {"image -o x", 2, "qa98pack image: give --captions FILE and --portraits DIR"},
      {"unpack -o dir", 2, "qa98pack unpack: give the files to unpack"},
      {"check --fast", 2, "qa98pack check: unknown option --fast"},
      {"check /nonexistent/dir", 2, "qa98pack check: /nonexistent/dir is not a directory"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.arguments);
    const ToolRun run = runPack(testCase.arguments);
    EXPECT_EQ(run.status, testCase.status);
    EXPECT_TRUE(run.output.starts_with(testCase.outputStart)) << run.output;
    if (testCase.status == 2) {
      EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1);
    }
  }
}

TEST(PackTool, TextReportsEveryProblemAndWritesNothing) {
  TemporaryDirectory directory;
  const fs::path source = directory.path() / "set.qa";
  writeWholeFile(source, "title: ＱＡ\n[question]\n/q\n[answer]\n\xff\n");
  const ToolRun run =
      runPack("text " + quoted(source) + " -o " + quoted(directory.path() / "qatxt.1"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, source.string() +
                            ":3: a line beginning with \"/\" would be read as the "
                            "separator line\n" +
                            source.string() + ":5: column 1: malformed UTF-8 (\\xFF)\n");
  EXPECT_FALSE(fs::exists(directory.path() / "qatxt.1"));
}

TEST(PackTool, InputsItCannotReadAreNamed) {
  TemporaryDirectory directory;
  const fs::path large = directory.path() / "large.qa";
  writeWholeFile(large, "");
  // 17 × 1024 × 1024 = 17825792 bytes, which is too large for any source or data file. The message
  // names this exact size.
  fs::resize_file(large, 17 * 1024 * 1024);
  const struct {
    fs::path source;
    std::string reason;
  } cases[] = {
      {directory.path() / "missing.qa", "no such file"},
      {directory.path(), "not a regular file"},
      {large, "the file is 17825792 bytes: more than any source or data file"},
  };
  for (const auto& testCase : cases) {
    const ToolRun run =
        runPack("text " + quoted(testCase.source) + " -o " + quoted(directory.path() / "qatxt.1"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, testCase.source.string() + ": " + testCase.reason + "\n");
  }
}

// The samples must check clean. Each one is then unpacked to its source and packed again, and the
// result must equal the sample byte for byte.
TEST(PackTool, PackedSamplesCheckCleanAndRoundTrip) {
  const fs::path samples = QA98_SAMPLES_DIR;
  ASSERT_TRUE(fs::exists(samples / "qaimg.dat")) << "the samples are packed by the default build";
  const ToolRun check = runPack("check --quiet " + quoted(samples));
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.output, "");

  TemporaryDirectory unpacked;
  std::vector<fs::path> files;
  std::string arguments;
  for (const auto& entry : fs::directory_iterator(samples)) {
    files.push_back(entry.path());
    arguments += " " + quoted(entry.path());
  }
  ASSERT_GE(files.size(), 5u);
  const ToolRun unpack = runPack("unpack" + arguments + " -o " + quoted(unpacked.path()));
  ASSERT_EQ(unpack.status, 0) << unpack.output;

  TemporaryDirectory repacked;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const fs::path again = repacked.path() / file.filename();
    // qaimg.dat is rebuilt from captions.txt and the portraits directory; every other file is
    // rebuilt from NAME.qa.
    const ToolRun pack =
        file.filename() == "qaimg.dat"
            ? runPack("image --captions " + quoted(unpacked.path() / "captions.txt") +
                      " --portraits " + quoted(unpacked.path() / "portraits") + " -o " +
                      quoted(again))
            : runPack("text " + quoted(unpacked.path() / (file.filename().string() + ".qa")) +
                      " -o " + quoted(again));
    ASSERT_EQ(pack.status, 0) << pack.output;
    EXPECT_EQ(readWholeFile(again), readWholeFile(file));
  }
}

// The expectation covers the whole output. qatxt.1 is sound and qatxt.dir is a directory, and
// neither may be named. The empty QAIMG.DAT counts as a missing qaimg.dat. The text files come
// before the image, which does not follow alphabetical order.
TEST(PackTool, CheckNamesEachFaultOfABrokenDirectory) {
  TemporaryDirectory directory;
  const fs::path& path = directory.path();
  writeWholeFile(path / "qatxt.1", encodeTextFile({"\x82\x60", "q", "", "", "", "/", "a"}));
  writeWholeFile(path / "qatxt", encodeTextFile({"\x82\x60", "q", "", "", ""}));
  writeWholeFile(path / "qatxt.2",
                 encodeTextFile({"\x82\x60", "q", "/", "", "a", "", "", std::string(70, 'b')}));
  writeWholeFile(path / "qatxt.long", encodeTextFile({"\x82\x60"}));
  writeWholeFile(path / "qatxt.3", encodeTextFile({"ASCII title"}));
  writeWholeFile(path / "QAIMG.DAT", "");
  fs::create_directory(path / "qatxt.dir");
  const ToolRun run = runPack("check " + quoted(path));
  EXPECT_EQ(run.status, 1);
  const std::string shown = (path / "x").lexically_normal().parent_path().string() + "/";
  EXPECT_EQ(
      run.output,
      shown +
          "qatxt:5: no separator line (a line beginning with \"/\"): nothing would be "
          "answered\n" +
          shown + "qatxt.2:3: the question part has 1 line: each question group is four lines\n" +
          shown + "qatxt.2:4: an empty line at the start of the answers\n" + shown +
          "qatxt.2:7: two empty lines in a row\n" + shown +
          "qatxt.2:8: the line is 70 bytes: the reader keeps 69\n" + shown +
          "qatxt.2:8: answer block 2 has no question group (there are 1)\n" + shown +
          "qatxt.3:1: the first byte is 0x41: the reader refuses a file that does not begin "
          "with 0x81 or above (a full-width character or a half-width katakana)\n" +
          shown + "qatxt.long: the name does not fit 8.3: the reader never finds it\n" + shown +
          "qaimg.dat: missing: the reader stops at start-up (QAIMG.DAT is not found by "
          "that name)\n");
}

// Writes only the first side × side pixels of rgb, so the 48 × 48 buffer can also give a 16 × 16
// picture. The error text is dropped, and only the returned flag reaches the caller.
bool writeRgbPng(const fs::path& path, const std::vector<std::uint8_t>& rgb, int side) {
  std::string error;
  // The first side × side pixels of the buffer.
  const std::span<const std::uint8_t> picture(rgb.data(),
                                              static_cast<std::size_t>(side * side * 3));
  return qa98::writeRgbPng(path, picture, side, side, error);
}

TEST(PackTool, ImageRefusesColoursOutsideThePaletteUnlessNearest) {
  TemporaryDirectory directory;
  const fs::path portraits = directory.path() / "portraits";
  fs::create_directory(portraits);
  writeWholeFile(directory.path() / "captions.txt", "ＱＡ\n質問\n答え\n");
  PortraitPixels pixels{};
  // Each pattern is filled with the colour pattern % 16; portraits 03 and 04 are replaced below.
  for (int pattern = 0; pattern < kPatternCount; ++pattern) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d-face.png", pattern);
    pixels.fill(static_cast<std::uint8_t>(pattern % 16));
    ASSERT_TRUE(writePortraitPng(portraits / name, pixels));
  }
  std::vector<std::uint8_t> rgb(48 * 48 * 3, 0);
  // The offset is (row 7 × 48 + column 5) × 3, which is the pixel the message calls (5, 7), x
  // before y.
  rgb[(7 * 48 + 5) * 3 + 0] = 0x12;
  rgb[(7 * 48 + 5) * 3 + 1] = 0x34;
  rgb[(7 * 48 + 5) * 3 + 2] = 0x56;
  ASSERT_TRUE(writeRgbPng(portraits / "03-face.png", rgb, 48));
  ASSERT_TRUE(writeRgbPng(directory.path() / "wrong-size.png", rgb, 16));
  fs::rename(directory.path() / "wrong-size.png", portraits / "04-face.png");

  const std::string common = "image --captions " + quoted(directory.path() / "captions.txt") +
                             " --portraits " + quoted(portraits) + " -o " +
                             quoted(directory.path() / "qaimg.dat");
  // Without --nearest, both faults are named, and qaimg.dat is not written.
  const ToolRun exact = runPack(common);
  EXPECT_EQ(exact.status, 1);
  EXPECT_EQ(exact.output,
            (portraits / "03-face.png").string() +
                ": pixel (5, 7) is #123456, not a palette colour (--nearest maps it)\n" +
                (portraits / "04-face.png").string() +
                ": the picture is 16 x 16 pixels; a portrait is 48 x 48\n");
  EXPECT_FALSE(fs::exists(directory.path() / "qaimg.dat"));

  // Portrait 04 becomes a black 48 × 48 picture, leaving only the off-palette pixel, which
  // --nearest can map.
  writeRgbPng(portraits / "04-face.png", std::vector<std::uint8_t>(48 * 48 * 3, 0), 48);
  const ToolRun nearest = runPack(common + " --nearest");
  ASSERT_EQ(nearest.status, 0) << nearest.output;
  const std::string stored = readWholeFile(directory.path() / "qaimg.dat");
  auto captions = std::make_unique<Captions>();
  auto bank = std::make_unique<PatternBank>();
  ASSERT_TRUE(decodeImageFile({reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size()},
                              *captions, *bank));
  EXPECT_STREQ(captions->text[1], "\x8e\xbf\x96\xe2");
  // #123456 is nearest to the palette's navy, colour 9.
  EXPECT_EQ(portraitFromPatternBank(*bank, 3)[7 * 48 + 5], 9);
  // The black pixels around the stray one stay colour 0.
  EXPECT_EQ(portraitFromPatternBank(*bank, 3)[0], 0);
  // Portrait 22 was filled with 22 % 16 = 6, and --nearest leaves palette colours as they are.
  EXPECT_EQ(portraitFromPatternBank(*bank, 22)[100], 22 % 16);
}

TEST(PortraitGrid, ReportsBadCharactersAndRowsWithTheirLines) {
  // The comment line is 12 characters long with its newline, and each of the 48 rows takes 49 (48
  // dots and a newline).
  std::string grid = "# a comment\n";
  for (int row = 0; row < 48; ++row) grid += std::string(48, '.') + "\n";
  grid[12 + 49 * 2 + 3] = 'Z';     // line 4, column 4
  grid.insert(12 + 49 * 5, "..");  // line 7 is 50 characters long
  Diagnostics problems;
  EXPECT_FALSE(parsePortraitGrid(grid, "face.txt", problems).has_value());
  std::vector<std::string> texts;
  for (const Diagnostic& problem : problems) texts.push_back(formatDiagnostic(problem));
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "face.txt:4: column 4: 'Z' is not one of \".bgcrmywkBGCRMYs\"",
                       "face.txt:7: the row has 50 characters, not 48"}));

  // Cycling through all 16 colours checks that writePortraitGrid and parsePortraitGrid round-trip
  // every colour.
  PortraitPixels pixels{};
  for (int index = 0; index < kPortraitPixels; ++index)
    pixels[index] = static_cast<std::uint8_t>(index % 16);
  problems.clear();
  EXPECT_EQ(parsePortraitGrid(writePortraitGrid(pixels), "face.txt", problems), pixels);
  EXPECT_TRUE(problems.empty());
}

}  // namespace
}  // namespace qa98::pack
