/*
 * Checks openDocument, which rewrites the global line table in place into the layout the walk
 * relies on: a title line, question groups of four lines, a line starting with "/", and answer
 * blocks separated by single empty lines. Each test fills gLineTable through loadTable, calls
 * openDocument and reads the table back. The parameterized cases compare whole tables and cursors,
 * and two tests probe a full table of kMaxLines. A randomized property test then checks the
 * layout's invariants on 2000 generated files.
 */
#include "flow/document.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <string>
#include <vector>

#include "content/line_table.h"
#include "flow/program_state.h"

namespace qa98 {
namespace {

const std::string kTitle = "\x82\x60";

// snprintf truncates each line to kLineSlotBytes - 1 bytes and adds a null byte. Both cursors are
// set to -7, so the checks prove that openDocument wrote them; slots past lineCount keep whatever
// they held before.
void loadTable(const std::vector<std::string>& lines) {
  gLineTable.lineCount = static_cast<std::int16_t>(lines.size());
  for (std::size_t index = 0; index < lines.size(); ++index) {
    std::snprintf(gLineTable.lines[index], kLineSlotBytes, "%s", lines[index].c_str());
  }
  gLineTable.questionCursor = -7;
  gLineTable.answerCursor = -7;
}

// Reads back only the first lineCount slots, so stale slots beyond them cannot affect a
// comparison.
std::vector<std::string> tableLines() {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(gLineTable.lineCount));
  for (int index = 0; index < gLineTable.lineCount; ++index) {
    lines.emplace_back(gLineTable.lines[index]);
  }
  return lines;
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<std::string> numbered(const std::string& prefix, int count) {
  std::vector<std::string> lines;
  for (int index = 1; index <= count; ++index) lines.push_back(prefix + std::to_string(index));
  return lines;
}

// answerCursor is the index just past the separator. With one group, the title is at 0, the
// questions at 1 to 4 and "/" at 5, giving 6; questionCursor is always expected to be 1.
struct LayoutCase {
  const char* name;
  std::vector<std::string> before;
  std::vector<std::string> after;
  int answerCursor;
};

void PrintTo(const LayoutCase& value, std::ostream* out) {
  *out << value.name;
}

class OpenDocument : public testing::TestWithParam<LayoutCase> {
 protected:
  // Resets the shared globals so that no case sees state left behind by an earlier one.
  void SetUp() override { resetProgramState(); }
};

TEST_P(OpenDocument, PlacesCursorsAndKeepsOnlyWhatTheLayoutCanShow) {
  const LayoutCase& layout = GetParam();
  loadTable(layout.before);
  openDocument();
  EXPECT_EQ(tableLines(), layout.after);
  EXPECT_EQ(gLineTable.questionCursor, 1);
  EXPECT_EQ(gLineTable.answerCursor, layout.answerCursor);
}

const std::vector<std::string> kGroup1 = {"Q1a", "Q1b", "Q1c", "Q1d"};
const std::vector<std::string> kGroup2 = {"Q2a", "Q2b", "", ""};

INSTANTIATE_TEST_SUITE_P(
    Layouts, OpenDocument,
    testing::Values(
        // Well-formed files are left as they are.
        LayoutCase{
            "two groups, blocks of three and ten",
            concat({{kTitle}, kGroup1, kGroup2, {"/"}, numbered("a", 3), {""}, numbered("b", 10)}),
            concat({{kTitle}, kGroup1, kGroup2, {"/"}, numbered("a", 3), {""}, numbered("b", 10)}),
            10},
        LayoutCase{"one group, three answer lines",
                   concat({{kTitle}, kGroup1, {"/"}, numbered("a", 3)}),
                   concat({{kTitle}, kGroup1, {"/"}, numbered("a", 3)}), 6},
        LayoutCase{"separator last", concat({{kTitle}, kGroup1, {"/"}}),
                   concat({{kTitle}, kGroup1, {"/"}}), 6},
        LayoutCase{"text after the slash, spaces in a block",
                   concat({{kTitle}, kGroup1, {"/ notes"}, {"a1", "   ", "a3"}}),
                   concat({{kTitle}, kGroup1, {"/ notes"}, {"a1", "   ", "a3"}}), 6},
        LayoutCase{"fewer blocks than groups",
                   concat({{kTitle}, kGroup1, kGroup2, kGroup1, {"/"}, {"a1", "", "b1"}}),
                   concat({{kTitle}, kGroup1, kGroup2, kGroup1, {"/"}, {"a1", "", "b1"}}), 14},
        // Repairs.
        LayoutCase{"no separator", concat({{kTitle}, kGroup1, {"a1"}}),
                   concat({{kTitle}, kGroup1, {"a1", "", "", "", "/"}}), 10},
        LayoutCase{"title alone", {kTitle}, {kTitle, "/"}, 2},
        LayoutCase{"second separator ends the answers",
                   concat({{kTitle}, kGroup1, kGroup2, {"/", "a1", "/", "b1", "", "c1"}}),
                   concat({{kTitle}, kGroup1, kGroup2, {"/", "a1"}}), 10},
        LayoutCase{"empty lines at the start and end, and a run",
                   concat({{kTitle}, kGroup1, kGroup2, {"/", "", "", "a1", "", "", "", "b1", ""}}),
                   concat({{kTitle}, kGroup1, kGroup2, {"/", "a1", "", "b1"}}), 10},
        LayoutCase{"more blocks than groups",
                   concat({{kTitle}, kGroup1, {"/", "a1", "", "b1", "b2", "", "c1"}}),
                   concat({{kTitle}, kGroup1, {"/", "a1"}}), 6},
        LayoutCase{"no question group at all", {kTitle, "/", "a1", "", "b1"}, {kTitle, "/"}, 2},
        LayoutCase{"short question part is padded",
                   concat({{kTitle}, kGroup1, {"Q2a"}, {"/", "a1", "", "b1"}}),
                   concat({{kTitle}, kGroup1, {"Q2a", "", "", ""}, {"/", "a1", "", "b1"}}), 10}),
    [](const testing::TestParamInfo<LayoutCase>& info) {
      // Replaces every character that is not a letter or digit with an underscore, because gtest
      // accepts only those characters in parameter names.
      std::string name;
      for (const char* c = info.param.name; *c; ++c) name += std::isalnum(*c) ? *c : '_';
      return name;
    });

// The table is already full, so the separator overwrites the last slot instead of being appended.
// lineCount stays at kMaxLines, and the answer cursor points past the end because no answer lines
// remain.
TEST(OpenDocumentFullTable, MissingSeparatorReplacesTheLastLine) {
  std::vector<std::string> lines{kTitle};
  for (int index = 1; index < kMaxLines; ++index) lines.push_back("q" + std::to_string(index));
  loadTable(lines);
  openDocument();
  ASSERT_EQ(gLineTable.lineCount, kMaxLines);
  // 148 question lines are 37 whole groups: the separator takes slot 149.
  EXPECT_STREQ(gLineTable.lines[kMaxLines - 1], "/");
  EXPECT_STREQ(gLineTable.lines[kMaxLines - 2], "q148");
  EXPECT_EQ(gLineTable.answerCursor, kMaxLines);
}

// The separator moves from index 6 to index 9 and the answers start at 10. The table stays at
// kMaxLines, so the last three answer lines are dropped, leaving a(answerLines - 3) as the final
// line.
TEST(OpenDocumentFullTable, PaddingPushesAnswerLinesOutOfTheTable) {
  // Five question lines and a full table: three empty lines go in, three answer lines go out.
  std::vector<std::string> lines = concat({{kTitle}, numbered("q", 5), {"/"}});
  const int answerLines = kMaxLines - static_cast<int>(lines.size());
  lines = concat({lines, numbered("a", answerLines)});
  loadTable(lines);
  openDocument();
  ASSERT_EQ(gLineTable.lineCount, kMaxLines);
  EXPECT_STREQ(gLineTable.lines[6], "");
  EXPECT_STREQ(gLineTable.lines[8], "");
  EXPECT_STREQ(gLineTable.lines[9], "/");
  EXPECT_STREQ(gLineTable.lines[10], "a1");
  EXPECT_EQ(std::string(gLineTable.lines[kMaxLines - 1]), "a" + std::to_string(answerLines - 3));
}

// What the walk and the paging keys rely on, whatever the file held.
TEST(OpenDocumentProperty, AnswerPartPairsWithQuestionGroups) {
  // The pieces cover question text, empty lines, bare and texted separators and answer text, so
  // that random sequences reach every repair.
  const std::vector<std::string> pieces = {"q", "", "/", "a", "", "/x", "b"};
  // A fixed-seed linear congruential generator makes any failing round reproducible. count ranges
  // from 0 to 159, so some files exceed kMaxLines and are cut down at 826.
  unsigned seed = 12345;
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::string> lines{kTitle};
    const int count = static_cast<int>((seed >> 8) % 160);
    for (int index = 0; index < count; ++index) {
      seed = seed * 1103515245 + 12345;
      lines.push_back(pieces[(seed >> 16) % pieces.size()]);
    }
    if (lines.size() > kMaxLines) lines.resize(kMaxLines);
    loadTable(lines);
    openDocument();
    SCOPED_TRACE(round);
    const int separator = gLineTable.answerCursor - 1;
    ASSERT_GE(separator, 1);
    ASSERT_LE(gLineTable.lineCount, kMaxLines);
    ASSERT_EQ(gLineTable.lines[separator][0], '/');
    // The separator at 1 + 4k shows that the question part holds only whole groups of four.
    ASSERT_EQ((separator - 1) % 4, 0);
    for (int index = 1; index < separator; ++index) ASSERT_NE(gLineTable.lines[index][0], '/');
    // Counts the answer blocks: one if any answer line exists, plus one per empty line. Each empty
    // line must be neither first nor last, and never follow another empty line.
    int blocks = gLineTable.lineCount > separator + 1 ? 1 : 0;
    for (int index = separator + 1; index < gLineTable.lineCount; ++index) {
      const char* line = gLineTable.lines[index];
      ASSERT_NE(line[0], '/');
      if (line[0] == '\0') {
        ASSERT_LT(index + 1, gLineTable.lineCount);
        ASSERT_NE(gLineTable.lines[index - 1][0], '\0');
        ASSERT_NE(index, separator + 1);
        ++blocks;
      }
    }
    // There are never more answer blocks than question groups.
    ASSERT_LE(blocks, (separator - 1) / 4);
  }
}

}  // namespace
}  // namespace qa98
