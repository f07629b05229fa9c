// The trace of a walk: the pauses and the buzzer clicks, in order, as the real qa98 writes
// them with --trace.

#include <gtest/gtest.h>

#include <sstream>

#include "support/click_trace.h"
#include "support/fixture_files.h"
#include "support/headless_run.h"

namespace qa98::test {
namespace {

// The trace's lines without their virtual time, from the first "wait 300000" on, keeping only
// the console writes, the port writes and the waits.
std::vector<std::string> walkTrace(const std::string& trace) {
  std::vector<std::string> lines;
  std::istringstream in(trace);
  bool walking = false;
  for (std::string line; std::getline(in, line);) {
    const auto space = line.find(' ');
    const std::string event = space == std::string::npos ? line : line.substr(space + 1);
    walking = walking || event == "wait 300000";
    if (!walking) continue;
    if (event.starts_with("write ") || event.starts_with("writePort ") ||
        event.starts_with("wait ")) {
      lines.push_back(event);
    }
  }
  return lines;
}

TEST(WalkTrace, ShowsThePausesAndAClickPerByteButNoneForASpace) {
  const OneSetDirectory directory({"\x82\xa0", "a b", "", "", "", "/", "c"});
  test::TemporaryDirectory scratch;
  const auto tracePath = scratch.path() / "trace.txt";
  const HeadlessRun run(directory.path(), "ret", {"--trace=" + tracePath.string()});
  const auto lines = walkTrace(test::readWholeFile(tracePath));

  std::vector<std::string> expected = {"wait 300000", R"(write 2 "\x1b[12;11H\x1b[K")",
                                       R"(write 2 "a")"};
  test::appendClick(expected);
  expected.push_back(R"(write 2 " ")");
  expected.push_back(R"(write 2 "b")");
  test::appendClick(expected);
  expected.push_back("wait 30000");
  for (int row = 13; row <= 15; ++row) {
    expected.push_back("write 2 \"\\x1b[" + std::to_string(row) + ";11H\\x1b[K\"");
    expected.push_back("wait 30000");
  }
  // Answer start, then the answer line, its pause, and nothing more before the keys.
  expected.push_back("wait 300000");
  expected.push_back(R"(write 2 "\x1b[18;11H\x1b[K")");
  expected.push_back(R"(write 2 "c")");
  test::appendClick(expected);
  expected.push_back("wait 30000");
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
  // Nothing else happens until the keys run out and the screen is restored.
  ASSERT_GT(lines.size(), expected.size());
  EXPECT_EQ(lines[expected.size()], R"(write 2 "\x1b[>1l\x1b[2J")");
}

}  // namespace
}  // namespace qa98::test
