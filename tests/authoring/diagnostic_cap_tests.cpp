// A flood of one fault costs a count: the first twenty of each kind in each file are named, one
// line counts the rest, within one line too, and every other fault of the file stays in sight.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/captions_source.h"
#include "authoring/data_check.h"
#include "authoring/set_source.h"
#include "formats/data_keys.h"

namespace qa98::authoring {
namespace {

std::vector<std::string> formatted(const Diagnostics& diagnostics) {
  std::vector<std::string> lines;
  for (const Diagnostic& diagnostic : diagnostics) lines.push_back(formatDiagnostic(diagnostic));
  return lines;
}

std::vector<std::string> sourceProblems(const std::string& source) {
  Diagnostics problems;
  EXPECT_FALSE(compileSetSource(source, "set.qa", problems).has_value());
  return formatted(problems);
}

TEST(DiagnosticCap, CountsWithCommas) {
  EXPECT_EQ(countWithCommas(0), "0");
  EXPECT_EQ(countWithCommas(999), "999");
  EXPECT_EQ(countWithCommas(2165), "2,165");
  EXPECT_EQ(countWithCommas(14999980), "14,999,980");
}

TEST(DiagnosticCap, KeepsTwentyOfAKindPerFileAndCountsTheRestAtTheFirstNotShown) {
  Diagnostics kept;
  CappedDiagnostics capped(kept);
  constexpr DiagnosticKind kStray{"stray bytes", "remove them"};
  constexpr DiagnosticKind kOther{"other problems"};
  for (int line = 1; line <= 25; ++line) capped.add(kStray, {"a.qa", line, "stray"});
  capped.add(kOther, {"a.qa", 26, "other"});
  capped.add(kStray, {"b.qa", 1, "stray in b"});
  capped.countMore(kStray, 1000, {"a.qa", 30, ""});
  capped.addCountLines();
  const auto lines = formatted(kept);
  ASSERT_EQ(lines.size(), 23U);
  EXPECT_EQ(lines[19], "a.qa:20: stray");
  EXPECT_EQ(lines[20], "a.qa:26: other");
  EXPECT_EQ(lines[21], "b.qa:1: stray in b");
  EXPECT_EQ(lines[22], "a.qa:21: and 1,005 more stray bytes; remove them");
}

// Within one line: a row of a thousand bytes that are not UTF-8, then other faults after it.
TEST(DiagnosticCap, OneLineOfBadBytesIsCountedAndTheNextFaultIsStillNamed) {
  const auto problems = sourceProblems("title: ＱＡ\n[question]\n" + std::string(1000, '\xFF') +
                                       "\n/x\n[answer]\na\n");
  ASSERT_EQ(problems.size(), 22U);
  EXPECT_EQ(problems[0], "set.qa:3: column 1: malformed UTF-8 (\\xFF)");
  EXPECT_EQ(problems[19], "set.qa:3: column 20: malformed UTF-8 (\\xFF)");
  EXPECT_EQ(problems[20], "set.qa:3: and 980 more malformed UTF-8 sequences");
  EXPECT_EQ(problems[21],
            "set.qa:4: a line beginning with \"/\" would be read as the separator line");
}

TEST(DiagnosticCap, AFaultOnLineAfterLineIsCountedByKind) {
  std::string source = "title: ＱＡ\n[question]\nq\n[answer]\n";
  for (int line = 0; line < 100; ++line) source += "/x\n";
  source += "[question]\n[answer]\nb\n";
  const auto problems = sourceProblems(source);
  ASSERT_EQ(problems.size(), 22U);
  EXPECT_EQ(problems[20], "set.qa:25: and 80 more lines beginning with \"/\"");
  EXPECT_EQ(problems[21], "set.qa:105: the question has no text");
}

TEST(DiagnosticCap, CaptionsCountTheirFloodsToo) {
  std::string captions = "T\nQ\nA\n";
  for (int line = 0; line < 30; ++line) captions += "more\n";
  Diagnostics problems;
  EXPECT_FALSE(compileCaptions(captions, "captions.txt", problems).has_value());
  const auto lines = formatted(problems);
  ASSERT_EQ(lines.size(), 21U);
  EXPECT_EQ(lines[20], "captions.txt:24: and 10 more lines after the three captions");
}

// check names the first twenty effects of a line and counts the others in the same warning.
TEST(DiagnosticCap, ConsoleEffectsOfOneLineAreNamedTwentyAtMost) {
  std::string decoded = "\x82\x60\r\nq\r\n\r\n\r\n\r\n/\r\n";
  for (int pair = 0; pair < 1000; ++pair) decoded += "\x1B*";
  decoded += "\r\n";
  std::vector<std::uint8_t> stored;
  for (const char byte : decoded) {
    stored.push_back(encodeByte(static_cast<std::uint8_t>(byte), kTextKey));
  }
  const auto lines = formatted(checkTextFile(stored, "qatxt.1"));
  ASSERT_EQ(lines.size(), 2U);  // the effects, and the line too long for the reader
  const std::string& effects = lines[1];
  EXPECT_TRUE(
      effects.starts_with("qatxt.1:7: warning: the line holds bytes the console acts on: "
                          "\\x1B* clears the screen; "))
      << effects;
  EXPECT_TRUE(effects.ends_with("\\x1B* clears the screen; and 980 more")) << effects;
}

}  // namespace
}  // namespace qa98::authoring
