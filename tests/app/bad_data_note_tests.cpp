/*
 * Spoils one sample data file at a time in a scratch copy of the samples, runs the reader headless
 * on it and checks the note it leaves on stderr. It also checks how shellWord quotes a word for a
 * shell. Each BadDataCase names the file to spoil, the function that rewrites its bytes, the keys
 * to press and two pieces of text the note must hold. The folder is named "my sets" so that the
 * note has to quote it.
 */
#include "app/bad_data_note.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// A data file the reader refuses, made from the samples; the second line of stderr names the
// file, what is wrong with it and the command that tells every problem.
struct BadDataCase {
  const char* name;
  const char* file;
  // Takes the file's bytes as copied and returns what is written back in their place.
  std::string (*spoil)(const std::string& bytes);
  const char* keys;
  const char* kindSaid;
  const char* problemSaid;
};

// Lets gtest print a failing case by its name instead of its raw fields.
std::ostream& operator<<(std::ostream& out, const BadDataCase& one) {
  return out << one.name;
}

class BadDataNote : public testing::TestWithParam<BadDataCase> {};

TEST_P(BadDataNote, NamesTheFileItsProblemAndTheCheckThatTellsMore) {
  const BadDataCase& one = GetParam();
  qa98::test::TemporaryDirectory scratch;
  const fs::path sets = scratch.path() / "my sets";
  fs::create_directories(sets);
  for (const auto& entry : fs::directory_iterator(QA98_SAMPLES_DIR)) {
    fs::copy_file(entry.path(), sets / entry.path().filename());
  }
  qa98::test::writeWholeFile(sets / one.file,
                             one.spoil(qa98::test::readWholeFile(sets / one.file)));

  const qa98::test::ProcessResult result =
      qa98::test::runQa98(scratch.path(), {"--host=headless", "--dir=my sets", one.keys});
  EXPECT_EQ(result.exitStatus, 1);
  const std::string& said = result.standardError;
  // The note is the stderr text after its first line; with no newline at all, npos + 1 wraps to 0
  // and the whole text is searched.
  const std::string note = said.substr(said.find('\n') + 1);
  // Position 0 means the note begins with this sentence, not merely contains it.
  EXPECT_EQ(note.find("qa98: " + std::string(one.file) + " in my sets is not " + one.kindSaid +
                      " qa98 can read ("),
            0u)
      << said;
  EXPECT_NE(note.find(one.problemSaid), std::string::npos) << said;
  EXPECT_NE(note.find("); qa98pack check 'my sets' lists every problem\n"), std::string::npos)
      << said;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadDataNote,
    testing::Values(
        BadDataCase{"TextWithoutALineEnd", "qatxt.1",
                    [](const std::string&) { return std::string("\x82\x60\x82\x60", 4); },
                    "--keys=ret", "a text data file", "line 1: the file has no line end"},
        BadDataCase{"TextOfAnotherKey", "qatxt.1",
                    [](const std::string& bytes) {
                      std::string shifted = bytes;
                      // Every byte moves up by one; the expected problem text only has to hold a
                      // hex value.
                      for (char& byte : shifted) byte = static_cast<char>(byte + 1);
                      return shifted;
                    },
                    "--keys=ret", "a text data file", "0x"},
        BadDataCase{"ImageCutShort", "qaimg.dat",
                    [](const std::string& bytes) { return bytes.substr(0, 100); }, "--keys=ret",
                    "an image data file", "the pattern data is "}),
    [](const testing::TestParamInfo<BadDataCase>& info) { return std::string(info.param.name); });

TEST(ShellWord, QuotesOnlyWhatTheShellWouldSplitOrExpand) {
  EXPECT_EQ(qa98::app::shellWord("sets/qa-1.d88"), "sets/qa-1.d88");
  EXPECT_EQ(qa98::app::shellWord("my sets"), "'my sets'");
  // The apostrophe ends the quoted part, is escaped with a backslash, and a new quoted part
  // reopens after it.
  EXPECT_EQ(qa98::app::shellWord("it's"), "'it'\\''s'");
  EXPECT_EQ(qa98::app::shellWord("$HOME"), "'$HOME'");
  EXPECT_EQ(qa98::app::shellWord(""), "''");
}

}  // namespace
