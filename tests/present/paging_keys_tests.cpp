/*
 * Drives presentDocument and handlePagingKey with scripted key groups over documents built from
 * answer-block sizes, then checks the screen and cursors each wait left behind. holdsView states
 * the layout every wait must keep. The question area on rows 12 to 15 shows the four question
 * lines of one group. The answer area on rows 18 to 24 shows a seven-row window of that group's
 * block that ends at answerCursor, with blank rows below it. The fixture records one WaitRecord
 * per key wait and types the next group only then, so the last record shows the state after every
 * scripted key.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/line_table.h"
#include "flow/present_document.h"
#include "present/paging_keys.h"
#include "support/document_builder.h"
#include "support/present_fixture.h"

namespace qa98::test {
namespace {

// What the screen shows while the paging keys wait: question group `group` and lines
// `first` to `last` (1-based, within the block) of its answer block.
struct View {
  int group;
  int first;
  int last;
};

std::ostream& operator<<(std::ostream& out, const View& view) {
  return out << "group " << view.group << " lines " << view.first << ".." << view.last;
}

// The display invariant of a wait: the question area shows the group before questionCursor,
// the answer area the window of its block that ends at answerCursor, blank below.
::testing::AssertionResult holdsView(const BuiltDocument& document, const WaitRecord& wait,
                                     const View& view) {
  // Ten spaces put the text at column 11, where the program places its lines with ESC[row;11H.
  const std::string margin(10, ' ');
  // Each group has four question lines after the title line, so after group 2 the cursor is 4 * 2
  // + 1 = 9.
  if (wait.questionCursor != 4 * view.group + 1) {
    return ::testing::AssertionFailure() << "questionCursor " << wait.questionCursor;
  }
  for (int line = 1; line <= 4; ++line) {
    if (rowOf(wait, 11 + line) != margin + questionLine(view.group, line)) {
      return ::testing::AssertionFailure() << "row " << 11 + line << ": " << rowOf(wait, 11 + line);
    }
  }
  // Block sizes give each block's first document line, so answerCursor must point at the last line
  // shown; view.last 10 gives blockStart + 9.
  const int blockStart = document.firstAnswerLine.at(static_cast<std::size_t>(view.group - 1));
  if (wait.answerCursor != blockStart + view.last - 1) {
    return ::testing::AssertionFailure() << "answerCursor " << wait.answerCursor;
  }
  for (int row = 18; row <= 24; ++row) {
    const int line = view.first + row - 18;
    const std::string expected = line <= view.last ? margin + answerLine(view.group, line) : "";
    if (rowOf(wait, row) != expected) {
      return ::testing::AssertionFailure() << "row " << row << ": \"" << rowOf(wait, row)
                                           << "\", expected \"" << expected << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}

struct PagingCase {
  const char* name;
  std::vector<int> blockSizes;
  // Each inner vector is typed all at once at one wait.
  std::vector<std::vector<Key>> keys;  // an ESC key is typed after them
  View view;                           // what the last wait shows
  int bells;
};

std::ostream& operator<<(std::ostream& out, const PagingCase& paging) {
  return out << paging.name;
}

// One key per group, so each key gets its own wait.
std::vector<std::vector<Key>> repeat(Key key, int times) {
  return std::vector<std::vector<Key>>(static_cast<std::size_t>(times), {key});
}

std::vector<std::vector<Key>> join(std::initializer_list<std::vector<std::vector<Key>>> parts) {
  std::vector<std::vector<Key>> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class PagingKeysTest : public PresentTest, public ::testing::WithParamInterface<PagingCase> {};

// The flag tells a normal return apart from the run ending because the keys ran out, which
// runWithKeys swallows. One wait per group shows that no group was skipped or taken early.
TEST_P(PagingKeysTest, EachKeyKeepsTheViewWhole) {
  const PagingCase& paging = GetParam();
  const BuiltDocument document = buildDocument(paging.blockSizes);
  openLines(document.lines);
  auto keys = paging.keys;
  keys.push_back({kEscape});
  bool returned = false;
  runWithKeys(keys, [&] {
    presentDocument();
    returned = true;
  });
  EXPECT_TRUE(returned) << "the confirmed ESC should end the paging keys";
  ASSERT_EQ(host.waits.size(), keys.size());
  EXPECT_TRUE(holdsView(document, host.waits.back(), paging.view)) << "expected " << paging.view;
  EXPECT_EQ(host.waits.back().bellsSoFar, paging.bells);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PagingKeysTest,
    ::testing::Values(
        PagingCase{"AfterTheWalkTheLastLinesAreShown", {3, 10}, {}, {2, 4, 10}, 0},
        PagingCase{"DownOnTheFilesLastLineRings", {3}, {{kDown}}, {1, 1, 3}, 1},
        PagingCase{"UpOnAShortFirstBlockRings", {7}, {{kUp}}, {1, 1, 7}, 1},
        PagingCase{"FiveUpsBringTheFirstSevenOfTwelve", {12}, repeat(kUp, 5), {1, 1, 7}, 0},
        PagingCase{"ASixthUpOnTheFirstBlockRings", {12}, repeat(kUp, 6), {1, 1, 7}, 1},
        PagingCase{"ASixthUpGoesBackAQuestion", {2, 12}, repeat(kUp, 6), {1, 1, 2}, 0},
        PagingCase{"DownOnToABlockOfThree", {3, 3}, {{kUp}, {kDown}}, {2, 1, 3}, 0},
        PagingCase{"UpBackToABlockOfSevenShowsItWhole", {2, 7, 1}, {{kUp}}, {2, 1, 7}, 0},
        PagingCase{"DownFromABlockOfSevenGoesStraightOn",
                   {2, 7, 1},
                   {{kUp}, {kUp}, {kDown}, {kDown}},
                   {3, 1, 1},
                   0},
        PagingCase{"UpBackToABlockOfTenShowsItsLastSeven", {2, 10, 1}, {{kUp}}, {2, 4, 10}, 0},
        PagingCase{"AndTheNextUpShowsThreeToNine", {2, 10, 1}, repeat(kUp, 2), {2, 3, 9}, 0},
        PagingCase{"DownOnToABlockOfTenShowsItsFirstSeven",
                   {2, 10, 1},
                   join({repeat(kUp, 5), repeat(kDown, 1)}),
                   {2, 1, 7},
                   0},
        PagingCase{"ThreeMoreDownsReachItsEnd",
                   {2, 10, 1},
                   join({repeat(kUp, 5), repeat(kDown, 4)}),
                   {2, 4, 10},
                   0},
        PagingCase{"TheNextDownGoesOnToTheQuestionAfter",
                   {2, 10, 1},
                   join({repeat(kUp, 5), repeat(kDown, 5)}),
                   {3, 1, 1},
                   0},
        PagingCase{"UpBackToABlockOfTwoClearsTheArea", {2, 10}, repeat(kUp, 4), {1, 1, 2}, 0},
        PagingCase{"AnUnconfirmedEscapeRingsAndKeepsTheView",
                   {3, 9},
                   {{kEscapeFromFunctionKey}},
                   {2, 3, 9},
                   1},
        PagingCase{
            "EscapeTypedWithALaterKeyIsNotConfirmed", {3, 9}, {{kEscape, kUp}}, {2, 2, 8}, 1},
        PagingCase{"OtherKeysRing", {3, 9}, {{kReturn}, {kLetterA}, {{0x08, 0x3B}}}, {2, 3, 9}, 3},
        PagingCase{
            "KeysTypedTogetherAreTakenInOrder", {3, 9}, {{kUp, kUp, kUp, kDown}}, {2, 1, 7}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PagingKeysTest, KeysTypedDuringTheWalkAreTakenAfterItOneByOne) {
  const BuiltDocument document = buildDocument({3, 10});
  openLines(document.lines);
  typeNow(kUp);
  typeNow(kUp);
  typeNow(kEscapeFromFunctionKey);
  typeNow(kDown);
  runWithKeys({{kEscape}}, [] { presentDocument(); });
  ASSERT_EQ(host.waits.size(), 1u);
  EXPECT_TRUE(holdsView(document, host.waits[0], {2, 3, 9}));
  // The ESC byte was typed before the last key, so it was not confirmed.
  EXPECT_EQ(host.waits[0].bellsSoFar, 1);
}

TEST_F(PagingKeysTest, DownOnToABlockOfSevenClearsTheAreaThenPrintsWholeLines) {
  // The walk ends on group 3. The first up shows group 2 whole, the second up reaches group 1, and
  // the down returns to group 2.
  openLines(buildDocument({2, 7, 1}).lines);
  startTrace();
  runWithKeys({{kUp}, {kUp}, {kDown}, {kEscape}}, [] { presentDocument(); });
  // The console writes made for the cursor down key.
  const auto down = std::find(trace.lines.begin(), trace.lines.end(), "waitKey -> 10");
  // Key code 10 is the cursor-down key, so the writes that follow, up to the next waitKey, are its
  // redraw. The expected order is: each question row cleared and rewritten, then all seven answer
  // rows cleared, then each answer line placed, cleared and printed.
  ASSERT_NE(down, trace.lines.end());
  std::vector<std::string> writes;
  for (auto line = down + 1; line != trace.lines.end() && !line->starts_with("waitKey"); ++line) {
    if (line->starts_with("write")) writes.push_back(*line);
  }
  std::vector<std::string> expected;
  for (int line = 1; line <= 4; ++line) {
    expected.push_back("write 2 \"\\x1b[" + std::to_string(11 + line) + ";11H\\x1b[K\"");
    expected.push_back("write 2 \"" + questionLine(2, line) + "\"");
  }
  for (int row = 18; row <= 24; ++row) {
    expected.push_back("write 2 \"\\x1b[" + std::to_string(row) + ";11H\\x1b[K\"");
  }
  for (int line = 1; line <= 7; ++line) {
    expected.push_back("write 2 \"\\x1b[" + std::to_string(17 + line) + ";11H\\x1b[K\"");
    expected.push_back("write 2 \"" + answerLine(2, line) + "\"");
  }
  EXPECT_EQ(writes, expected);
}

TEST_F(PagingKeysTest, AnEmptyAnswerPartRingsForBothCursorKeys) {
  // The document has a title and four questions, and nothing is shown before the "/" line.
  openLines({"\x82\xa0", "Q1-1", "Q1-2", "Q1-3", "Q1-4", "/"});
  startTrace();
  runWithKeys({{kDown}, {kUp}, {kEscape}}, [] { presentDocument(); });
  ASSERT_EQ(host.waits.size(), 3u);
  // Both cursor keys ring, and the cursors stay at 1 and 5 with a blank screen.
  EXPECT_EQ(host.waits.back().bellsSoFar, 2);
  EXPECT_EQ(host.waits.back().questionCursor, 1);
  EXPECT_EQ(host.waits.back().answerCursor, 5);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowOf(host.waits.back(), row), "") << row;
  // No wait or plane summary is traced, so neither key drew or paused.
  EXPECT_TRUE(traceLinesStartingWith("wait ").empty());
  EXPECT_TRUE(traceLinesStartingWith("planes").empty());
}

TEST_F(PagingKeysTest, TheConfirmedEscapeReturnsZeroWithNoOutput) {
  openLines(buildDocument({3}).lines);
  std::int16_t result = -1;
  startTrace();
  // handlePagingKey is called directly on the line count; a confirmed ESC returns zero before any
  // console write.
  runWithKeys({{kEscape}}, [&] { result = handlePagingKey(gLineTable.lineCount); });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(traceLinesStartingWith("write").empty());
}

}  // namespace
}  // namespace qa98::test
