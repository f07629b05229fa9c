// The title menu of the real qa98 on directories of 1 to 46 sets. Snapshot n is the screen at
// the n-th wait for a key; the set that Return opens shows its own name in the question area.

#include <gtest/gtest.h>

#include "support/fixture_files.h"
#include "support/golden_text.h"
#include "support/headless_run.h"
#include "support/image_compare.h"

namespace qa98::test {
namespace {

struct MenuCase {
  const char* name;  // also the golden file's name
  int sets;
  const char* keys;
  std::vector<int> snapshots;
  int highlightedRow;  // on the last menu screen of the run
  const char* opened;  // the question line of the set that Return opens
};

std::ostream& operator<<(std::ostream& out, const MenuCase& menu) {
  return out << menu.name;
}

class MenuScreensTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuScreensTest, MatchesItsGoldenScreensAndOpensTheHighlightedSet) {
  const MenuCase& menu = GetParam();
  const ManySetsDirectory directory(menu.sets);
  const HeadlessRun run(directory.path(), menu.keys);
  EXPECT_EQ(run.exitStatus(), 1) << run.standardError();
  ASSERT_GE(run.snapshotCount(), menu.snapshots.back());
  EXPECT_TRUE(screensMatchGolden(menu.name, run, menu.snapshots));
  // The highlight follows the cursor line; the last snapshot is the opened set.
  const int lastMenu = menu.snapshots.back() - 1;
  EXPECT_EQ(run.snapshot(lastMenu).cursorRow, menu.highlightedRow);
  EXPECT_EQ(run.snapshot(lastMenu).cursorColumn, 1);
  EXPECT_EQ(run.snapshot(menu.snapshots.back()).row(12), std::string(10, ' ') + menu.opened)
      << run.snapshot(menu.snapshots.back()).screen();
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuScreensTest,
    ::testing::Values(
        // One set: both cursor keys keep the highlight on row 3.
        MenuCase{"menu-one-set", 1, "down,up,ret", {1, 2, 3, 4}, 3, "Set 001 question"},
        // 24 sets: up wraps to the one entry of page 2, up again to row 25 of page 1, down
        // turns to page 2 again, and Return opens the 24th set.
        MenuCase{"menu-24-sets", 24, "up,up,down,ret", {1, 2, 3, 4, 5}, 3, "Set 024 question"},
        // 46 sets, two full pages: up wraps to row 25 of page 2, down wraps to page 1.
        MenuCase{"menu-46-sets", 46, "up,down,down,ret", {2, 3, 4, 5}, 4, "Set 002 question"},
        // Back from a presentation the menu opens on the set chosen before.
        MenuCase{
            "menu-second-visit", 3, "down,down,ret,esc,ret", {3, 5, 6}, 5, "Set 003 question"}),
    [](const auto& info) {
      std::string name = info.param.name;
      std::erase(name, '-');
      return name;
    });

TEST(StagePicture, AfterTheWalkMatchesTheGoldenPicture) {
  const OneSetDirectory directory(test::buildDocument({3}).lines);
  const HeadlessRun run(directory.path(), "ret");
  ASSERT_GE(run.snapshotCount(), 2);
  test::RgbImage picture;
  ASSERT_TRUE(test::readPng(run.picture(2), picture));
  EXPECT_TRUE(test::matchesReference("stage-after-walk", picture));
}

TEST(StagePicture, ASecondPresentationStartsFromTheStageAsDrawn) {
  const ManySetsDirectory directory(2);
  // Set 2, back to the menu, set 1, back, set 2 again: the first and the last walk must leave
  // the very same picture, so the closing animation's swaps were undone by showStage.
  const HeadlessRun run(directory.path(), "down,ret,esc,up,ret,esc,down,ret");
  ASSERT_GE(run.snapshotCount(), 9);
  test::RgbImage first;
  test::RgbImage again;
  ASSERT_TRUE(test::readPng(run.picture(3), first));
  ASSERT_TRUE(test::readPng(run.picture(9), again));
  EXPECT_TRUE(first.pixels == again.pixels);
  EXPECT_EQ(run.snapshot(9).screen(), run.snapshot(3).screen());
  EXPECT_EQ(run.snapshot(6).row(12), std::string(10, ' ') + "Set 001 question");
}

}  // namespace
}  // namespace qa98::test
