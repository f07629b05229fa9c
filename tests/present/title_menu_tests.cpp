/*
 * Checks runTitleMenu and drawMenuIcon on a synthetic catalogue. Entries appear 23 to a page on
 * text rows 3 to 25, with a page indicator at the right of row 25. A 16-by-16 icon in the pixel
 * margin marks the highlighted row. Moves wrap across rows and pages. Keys typed before opening
 * are discarded, the menu reopens on its last choice, and ESC ends the program with code 1. choose
 * appends Return and reads the index back, so each case checks both the returned entry and the
 * screen of the last wait.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "content/catalogue.h"
#include "present/title_menu.h"
#include "program_base/menu_state.h"
#include "program_base/program_exit.h"
#include "support/present_fixture.h"

namespace qa98::test {
namespace {

// Each value is one pixel row, with the leftmost pixel in the top bit.
constexpr std::uint16_t kIconRows[16] = {0x0180, 0x0184, 0x0018, 0x0E60, 0x01C0, 0x000E,
                                         0x020F, 0x038E, 0x21EC, 0x23AC, 0x11DC, 0x107C,
                                         0x086C, 0x07EC, 0x0386, 0x0002};

std::string entryTitle(int entry) {
  char title[24];
  // Entry 0 becomes "Title 001", twelve characters once the three-space margin is added.
  std::snprintf(title, sizeof title, "Title %03d", entry + 1);
  return title;
}

class TitleMenuTest : public PresentTest {
 protected:
  // A catalogue of `count` entries as loading leaves it, with the menu on page 1.
  void fillCatalogue(int count) {
    loadSyntheticImages();
    for (int entry = 0; entry < count; ++entry) {
      std::snprintf(gCatalogue.titles[entry], kTitleBytes, "%s", entryTitle(entry).c_str());
    }
    gCatalogue.count = static_cast<std::int16_t>(count);
    // Rounds up: 24 entries make 2 pages, 46 make 2 and 47 make 3.
    gCatalogue.pageCount = static_cast<std::int16_t>((count + 22) / 23);
    // On a single page the last row is count + 2, so 5 entries end on row 7; otherwise row 25.
    gMenu.lastMenuRow = static_cast<std::int16_t>(gCatalogue.pageCount == 1 ? count + 2 : 25);
    setDrawPage(0);
    setShownPage(0);
    clearScreen(0);
  }

  // Runs the menu with the keys, then Return; the index it returns, or -1.
  int choose(std::vector<std::vector<Key>> keys) {
    keys.push_back({kReturn});
    int chosen = -1;
    // Stays -1 when the keys run out before the menu returns.
    runWithKeys(keys, [&] { chosen = runTitleMenu(gCatalogue.count); });
    return chosen;
  }

  // The icon's pixels on page 0 at text row `row`, or an explanation of the first difference;
  // every other pixel of the margin (columns 0..15) must be clear.
  ::testing::AssertionResult iconOnlyAtRow(int row) {
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 16; ++x) {
        // Text row r covers pixel lines (r - 1) * 16 to (r - 1) * 16 + 15, so row 3 is 32..47;
        // every other margin pixel must be 0.
        const int dy = y - (row - 1) * 16;
        const bool set = dy >= 0 && dy < 16 && (kIconRows[dy] & (0x8000u >> x)) != 0;
        if (machine.pixel(0, x, y) != (set ? 1 : 0)) {
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(TitleMenuTest, TheIconHasSeventyFivePixelsAndErasesCleanly) {
  setDrawPage(0);
  // Colour 1 at y 64 puts the icon on text row 5; drawing it again with colour 0 must clear every
  // one of those pixels.
  drawMenuIcon(1, 0, 64);
  EXPECT_TRUE(iconOnlyAtRow(5));
  int set = 0;
  for (int y = 64; y < 80; ++y) {
    for (int x = 0; x < 16; ++x) set += machine.pixel(0, x, y) != 0;
  }
  EXPECT_EQ(set, 75);
  drawMenuIcon(0, 0, 64);
  for (int y = 64; y < 80; ++y) {
    for (int x = 0; x < 16; ++x) ASSERT_EQ(machine.pixel(0, x, y), 0);
  }
}

TEST_F(TitleMenuTest, OpeningDrawsTitleBarEntriesIndicatorAndIcon) {
  fillCatalogue(3);
  // Return at the first wait chooses entry 0.
  EXPECT_EQ(choose({}), 0);
  const WaitRecord& wait = lastWait();
  EXPECT_EQ(rowOf(wait, 1), "   QA TITLE");
  EXPECT_EQ(rowOf(wait, 2), "");
  EXPECT_EQ(rowOf(wait, 3), "   Title 001");
  EXPECT_EQ(rowOf(wait, 5), "   Title 003");
  EXPECT_EQ(rowOf(wait, 6), "");
  // Seventy-seven blanks put the indicator at column 78.
  EXPECT_EQ(rowOf(wait, 25), std::string(77, ' ') + "1/1");
  EXPECT_EQ(wait.cursorRow, 3);
  EXPECT_TRUE(iconOnlyAtRow(3));
  EXPECT_EQ(machine.pixel(0, 24, 0), 7);
  EXPECT_EQ(machine.pixel(0, 607, 15), 7);
  EXPECT_EQ(machine.pixel(0, 608, 15), 0);
}

TEST_F(TitleMenuTest, TitlesAreCutIntoThreeColouredPieces) {
  fillCatalogue(3);
  const std::string longest =
      std::string(24, 'a') + std::string(39, 'b') + std::string(10, 'c') + std::string(6, 'd');
  std::snprintf(gCatalogue.titles[0], kTitleBytes, "%s", longest.c_str());
  std::snprintf(gCatalogue.titles[1], kTitleBytes, "short");
  std::snprintf(gCatalogue.titles[2], kTitleBytes, "%s", std::string(30, 'e').c_str());
  choose({});
  EXPECT_EQ(rowOf(lastWait(), 3), "   " + longest.substr(0, 73));
  EXPECT_EQ(rowOf(lastWait(), 4), "   short");
  EXPECT_EQ(rowOf(lastWait(), 5), "   " + std::string(30, 'e'));
  constexpr int kGreen = 4;
  constexpr int kCyan = 5;
  constexpr int kYellow = 6;
  for (const auto& [column, colour] : {std::pair{3, kCyan},
                                       {26, kCyan},
                                       {27, kGreen},
                                       {65, kGreen},
                                       {66, kYellow},
                                       {75, kYellow}}) {
    SCOPED_TRACE(column);
    EXPECT_EQ(pc98::attributeColour(machine.textCell(2, column).attribute), colour);
  }
  // A 30-character title reaches the green piece at column 27.
  EXPECT_EQ(pc98::attributeColour(machine.textCell(4, 27).attribute), kGreen);
}

struct MoveCase {
  const char* name;
  int count;
  std::vector<std::vector<Key>> keys;
  int page;
  int row;
};

std::ostream& operator<<(std::ostream& out, const MoveCase& move) {
  return out << move.name;
}

std::vector<std::vector<Key>> times(Key key, int count) {
  return std::vector<std::vector<Key>>(static_cast<std::size_t>(count), {key});
}

class TitleMenuMoveTest : public TitleMenuTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(TitleMenuMoveTest, ReturnChoosesTheHighlightedEntry) {
  const MoveCase& move = GetParam();
  fillCatalogue(move.count);
  const int pages = (move.count + 22) / 23;
  // Index is (page - 1) * 23 + row - 3. For 24 entries, one up wraps to entry 23 on page 2, row 3;
  // a second up gives entry 22 on page 1, row 25.
  EXPECT_EQ(choose(move.keys), (move.page - 1) * 23 + move.row - 3);
  const WaitRecord& wait = lastWait();
  EXPECT_EQ(wait.cursorRow, move.row);
  EXPECT_TRUE(iconOnlyAtRow(move.row));
  EXPECT_EQ(rowOf(wait, 25).substr(77), std::to_string(move.page) + "/" + std::to_string(pages));
  // The page shown holds that page's entries.
  const int first = (move.page - 1) * 23;
  EXPECT_EQ(rowOf(wait, 3).substr(0, 12), "   " + entryTitle(first));
  const int onPage = std::min(23, move.count - first);
  EXPECT_EQ(rowOf(wait, 2 + onPage).substr(0, 12), "   " + entryTitle(first + onPage - 1));
  if (onPage < 23) {
    EXPECT_EQ(rowOf(wait, 3 + onPage), "");
  }
  EXPECT_EQ(gMenu.menuPage, move.page);
  EXPECT_EQ(gMenu.menuRow, move.row);
  // With 24 entries the last page holds one entry, so its last row is 1 + 2 = 3.
  EXPECT_EQ(gMenu.lastMenuRow, move.page == pages ? move.count - (pages - 1) * 23 + 2 : 25);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, TitleMenuMoveTest,
    ::testing::Values(MoveCase{"OneEntryDownStays", 1, times(kDown, 1), 1, 3},
                      MoveCase{"OneEntryUpStays", 1, times(kUp, 1), 1, 3},
                      MoveCase{"OnePageDownWraps", 5, times(kDown, 5), 1, 3},
                      MoveCase{"OnePageUpWrapsToTheLast", 5, times(kUp, 1), 1, 7},
                      MoveCase{"DownWithinAPage", 24, times(kDown, 4), 1, 7},
                      MoveCase{"DownFromRowTwentyFiveTurnsThePage", 24, times(kDown, 23), 2, 3},
                      MoveCase{"DownOnTheLastPageWrapsToTheFirst", 24, times(kDown, 24), 1, 3},
                      MoveCase{"UpOnTheFirstPageShowsTheLastEntry", 24, times(kUp, 1), 2, 3},
                      MoveCase{"UpFromTheSecondPageShowsRowTwentyFive", 24, times(kUp, 2), 1, 25},
                      MoveCase{"FullPagesUpWraps", 46, times(kUp, 1), 2, 25},
                      MoveCase{"FullPagesDownTurns", 46, times(kDown, 23), 2, 3},
                      MoveCase{"FullPagesDownTwice", 46, times(kDown, 46), 1, 3},
                      MoveCase{"ThreePagesUpToTheShortLast", 47, times(kUp, 1), 3, 3},
                      MoveCase{"UnknownKeysAndUnconfirmedEscapeChangeNothing",
                               24,
                               {{kLetterA}, {kEscapeFromFunctionKey}, {kEscape, kDown}},
                               1,
                               4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TitleMenuTest, UnknownKeysAndUnconfirmedEscapeRing) {
  fillCatalogue(24);
  choose({{kLetterA}, {kEscapeFromFunctionKey}, {kUp, kEscape, kDown}});
  // The letter, the function-key ESC and the ESC typed before Down each ring once.
  EXPECT_EQ(host.bells, 3);
}

TEST_F(TitleMenuTest, ASinglePageIsNeverRedrawn) {
  fillCatalogue(5);
  startTrace();
  choose({{kDown}, {kDown}, {kDown}, {kDown}, {kDown}, {kUp}});
  for (const std::string& line : trace.lines) {
    // ESC[3;1H ESC[J clears the entry area; with one page it must never be written.
    EXPECT_EQ(line.find(R"(\x1b[3;1H\x1b[J)"), std::string::npos) << line;
  }
}

TEST_F(TitleMenuTest, KeysTypedBeforeTheMenuOpensAreThrownAwayOnce) {
  fillCatalogue(24);
  typeNow(kDown);
  typeNow(kDown);
  typeNow(kDown);
  // Had these been taken, the Return would have chosen entry 3 at once.
  typeNow(kReturn);
  // Keys typed together while the menu waits are all taken: the flush happens once.
  EXPECT_EQ(choose({{kDown, kDown}}), 2);
}

TEST_F(TitleMenuTest, TheSecondVisitOpensOnThePreviousChoice) {
  fillCatalogue(30);
  // Twenty-four downs land on entry 24, page 2 row 4; the menu state kept in gMenu carries this
  // over to the next visit.
  EXPECT_EQ(choose(times(kDown, 24)), 24);
  host.waits.clear();
  setDrawPage(0);
  clearScreen(0);
  EXPECT_EQ(choose({}), 24);
  const WaitRecord& wait = lastWait();
  EXPECT_EQ(wait.cursorRow, 4);
  EXPECT_EQ(rowOf(wait, 3), "   Title 024");
  EXPECT_EQ(rowOf(wait, 25).substr(77), "2/2");
  EXPECT_TRUE(iconOnlyAtRow(4));
}

TEST_F(TitleMenuTest, TheEscapeKeyRestoresTheScreenAndEndsTheProgram) {
  fillCatalogue(3);
  // The script is set directly because runWithKeys catches only ProgramTerminated, not
  // ProgramExit.
  host.setScript({{kEscape}});
  try {
    runTitleMenu(gCatalogue.count);
    FAIL() << "the menu returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 1);
  }
  // Exit turns the graphics off, shows the cursor and clears the text screen.
  EXPECT_FALSE(machine.isGraphicsDisplayOn());
  EXPECT_TRUE(machine.isCursorVisible());
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(3), "");
}

}  // namespace
}  // namespace qa98::test
