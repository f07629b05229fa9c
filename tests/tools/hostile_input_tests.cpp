// Inputs made to do harm: nothing that a file, a name or an argument holds reaches the terminal
// as a control byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/pack_run.h"
#include "support/test_support.h"

namespace qa98::pack {
namespace {

namespace fs = std::filesystem;
using test::quotedPath;
using test::runPackTool;
using test::TemporaryDirectory;
using test::writeWholeFile;

// Both strings begin with the escape byte, which a terminal acts on when it is printed raw;
// kRetitle also ends in BEL.
constexpr char kRetitle[] = "\x1B]0;owned\x07";
constexpr char kClear[] = "\x1B[2J";

// Any byte below 0x20 except newline, or 0x7F, counts, so even a tab in a message makes this true.
bool holdsControlBytes(const std::string& output) {
  return std::any_of(output.begin(), output.end(), [](char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return (value < 0x20 && byte != '\n') || value == 0x7F;
  });
}

// The escape bytes go into a file name, a key name, a question line, a portrait file and a command
// argument, and each message must show them as readable text.
TEST(HostileInputs, ReachTheTerminalEscapedInEveryMessage) {
  TemporaryDirectory directory;
  const fs::path& path = directory.path();
  const fs::path source = path / (std::string("set") + kClear + ".qa");
  writeWholeFile(source, std::string("title: ＱＡ\n") + kRetitle + ": x\n[question]\nq" + kClear +
                             "\n[answer]\na\n");
  fs::create_directory(path / "portraits");
  writeWholeFile(path / "portraits" / "00.txt", std::string(kClear) + "\n");
  writeWholeFile(path / "captions.txt", "T\nQ\nA\n");
  // The messages print ESC as the four characters \x1B, so the expected path is spelled that way.
  const std::string shownSource = (path / "set\\x1B[2J.qa").string();
  const test::PackRun text =
      runPackTool("text " + quotedPath(source) + " -o " + quotedPath(path / "qatxt.1"));
  EXPECT_EQ(text.output, shownSource +
                             ":2: unknown key \"\\x1B]0;owned\\x07\": the title is given by "
                             "title:, subtitle:, note:, hidden: or raw-title:\n" +
                             shownSource + ":4: column 2: U+001B is a control character\n");
  const test::PackRun image =
      runPackTool("image --captions " + quotedPath(path / "captions.txt") + " --portraits " +
                  quotedPath(path / "portraits") + " -o " + quotedPath(path / "qaimg.dat"));
  EXPECT_NE(image.output.find("00.txt:1: column 1: '\\x1B' is not one of"), std::string::npos)
      << image.output;
  // Single quotes make the shell pass the bytes as one word; kRetitle holds no quote of its own.
  const test::PackRun argument = runPackTool(std::string("'") + kRetitle + "'");
  EXPECT_EQ(argument.output,
            "qa98pack: unknown command \"\\x1B]0;owned\\x07\" (see qa98pack --help)\n");
  // Besides the exact texts above, every run's whole output is scanned, including the image run
  // that was only checked for a substring.
  for (const test::PackRun& run : {text, image, argument}) {
    EXPECT_FALSE(holdsControlBytes(run.output)) << run.output;
  }
}

}  // namespace
}  // namespace qa98::pack
