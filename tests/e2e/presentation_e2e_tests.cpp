// The real qa98, headless, on small data files: the screens of the walk and the paging keys
// compared with plain-text golden files. Snapshot n is the screen at the program's n-th wait
// for a key, before the n-th group of keys is typed; snapshot 1 is the menu.

#include <gtest/gtest.h>

#include "support/fixture_files.h"
#include "support/golden_text.h"
#include "support/headless_run.h"

namespace qa98::test {
namespace {

using test::buildDocument;

struct ScreensCase {
  const char* name;  // also the golden file's name
  std::vector<std::string> lines;
  const char* keys;
  std::vector<int> snapshots;
};

std::ostream& operator<<(std::ostream& out, const ScreensCase& screens) {
  return out << screens.name;
}

std::vector<std::string> twoGroupsEndingInABlockOfTen() {
  auto lines = buildDocument({3, 10}, 2).lines;
  lines[7] = "";  // question 2 has two lines
  lines[8] = "";
  return lines;
}

std::vector<std::string> emptyAnswerPart() {
  return {"\x82\xa0\x82\xa2", "Q1-1", "Q1-2", "Q1-3", "Q1-4", "/ text after the slash"};
}

class PresentationScreensTest : public ::testing::TestWithParam<ScreensCase> {};

TEST_P(PresentationScreensTest, MatchesItsGoldenScreens) {
  const ScreensCase& screens = GetParam();
  const OneSetDirectory directory(screens.lines);
  const HeadlessRun run(directory.path(), screens.keys);
  EXPECT_EQ(run.exitStatus(), 1) << run.standardError();
  ASSERT_GE(run.snapshotCount(), screens.snapshots.back());
  EXPECT_TRUE(screensMatchGolden(screens.name, run, screens.snapshots));
}

INSTANTIATE_TEST_SUITE_P(
    Walks, PresentationScreensTest,
    ::testing::Values(
        // Title, two question groups (the second of two lines), blocks of 3 and 10.
        ScreensCase{
            "walk-two-groups-ending-in-a-block-of-ten", twoGroupsEndingInABlockOfTen(), "ret", {2}},
        ScreensCase{"walk-one-group-and-three-answer-lines", buildDocument({3}).lines, "ret", {2}},
        // After the walk, down rings (the last line is on screen), up shows lines 3 to 9,
        // down shows 4 to 10 again.
        ScreensCase{
            "paging-block-of-ten", buildDocument({10}).lines, "ret,down,up,down", {2, 3, 4, 5}},
        // Twelve lines, the last seven shown; five ups reach lines 1 to 7, the sixth rings.
        ScreensCase{"paging-block-of-twelve-first",
                    buildDocument({12}).lines,
                    "ret,up,up,up,up,up,up",
                    {2, 7, 8}},
        // The same after a block of two: the sixth up goes back to the first question.
        ScreensCase{"paging-block-of-twelve-second",
                    buildDocument({2, 12}).lines,
                    "ret,up,up,up,up,up,up",
                    {2, 7, 8}},
        // Back to the first block with six ups, then down onto blocks of 3, 7 and 10.
        ScreensCase{"paging-down-onto-three-seven-ten",
                    buildDocument({1, 3, 7, 10}).lines,
                    "ret,up,up,up,up,up,up,down,down,down",
                    {2, 8, 9, 10, 11}},
        // Up onto a block of 10 (its last seven), then on up to a block of 2.
        ScreensCase{"paging-up-back-to-ten-and-two",
                    buildDocument({2, 10, 1}).lines,
                    "ret,up,up,up,up,up",
                    {2, 3, 4, 6, 7}},
        ScreensCase{"paging-empty-answer-part", emptyAnswerPart(), "ret,down,up", {2, 4}},
        // ESC from a function key, and ESC typed together with a later key, are not
        // confirmed: the bell, then the down is taken; the ESC key goes back to the menu.
        ScreensCase{"paging-escape",
                    buildDocument({3, 9}).lines,
                    "ret,up,esc-code,esc+down,esc",
                    {3, 4, 5, 6}},
        // Two ups typed with the Return wait during the walk and move the answer area after it.
        ScreensCase{"paging-keys-typed-ahead", buildDocument({3, 9}).lines, "ret+up+up", {2}}),
    [](const auto& info) {
      std::string name = info.param.name;
      std::erase(name, '-');
      return name;
    });

}  // namespace
}  // namespace qa98::test
