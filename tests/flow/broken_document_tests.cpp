// Files that break the layout, shown by the real walk and paging keys after openDocument:
// the question area only ever shows question lines and the answer area only answer lines.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>

#include "content/line_table.h"
#include "content/text_file.h"
#include "flow/document.h"
#include "flow/present_document.h"
#include "hosts/automation/snapshot_writer.h"
#include "present/stage.h"
#include "support/content_fixture.h"
#include "support/headless_run.h"

namespace qa98 {
namespace {

// One malformed file and the words each screen area may show. Words are blank-separated tokens, so
// an empty list means that area must stay blank on every snapshot.
struct BrokenFile {
  const char* name;
  std::vector<std::string> lines;
  // Texts that may appear in the question area; everything else there is forbidden.
  std::vector<std::string> questionTexts;
  std::vector<std::string> answerTexts;
};

void PrintTo(const BrokenFile& value, std::ostream* out) {
  *out << value.name;
}

class BrokenDocument : public test::ContentTest, public testing::WithParamInterface<BrokenFile> {
 protected:
  // Returns an empty vector when the snapshot is missing or unreadable, so the test's 25-row
  // assertion then fails.
  std::vector<std::string> snapshotRows(int number) {
    const std::optional<test::Snapshot> snapshot = test::readSnapshot(snapshots_, number);
    return snapshot ? snapshot->rows : std::vector<std::string>{};
  }

  test::TemporaryDirectory snapshotRoot_;
  // Depends on snapshotRoot_ being declared first, because members are initialized in declaration
  // order.
  std::filesystem::path snapshots_ = snapshotRoot_.path() / "shots";
};

// Every text of a row, split at runs of blanks.
std::vector<std::string> wordsOf(const std::string& row) {
  std::istringstream in(row);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Drives the program's own steps in order: the file is read into gLineTable, openDocument repairs
// it, the keys are queued before presentDocument runs, and the writer records a snapshot at each
// wait for a key.
TEST_P(BrokenDocument, ShowsOnlyWhatTheLayoutHolds) {
  const BrokenFile& file = GetParam();
  writeFile("qatxt.1", encodeTextFile(file.lines));
  std::string error;
  auto writer = host::SnapshotWriter::open(snapshots_, error);
  ASSERT_TRUE(writer) << error;
  setVideoMode(85);
  readTextLines("qatxt.1", gLineTable);
  openDocument();
  useKeys("down,down,down,up,up,up,up,down,esc", writer.get());
  showStage();
  presentDocument();

  // Nine keys are queued, so at least nine key waits, and therefore nine snapshots, are expected.
  ASSERT_GE(writer->count(), 9);
  const auto allowed = [](const std::vector<std::string>& texts, const std::string& word) {
    return std::find(texts.begin(), texts.end(), word) != texts.end();
  };
  for (int number = 1; number <= writer->count(); ++number) {
    SCOPED_TRACE(number);
    const std::vector<std::string> rows = snapshotRows(number);
    ASSERT_EQ(rows.size(), 25u);
    // Rows 12 to 15 are the question area and rows 18 to 24 the answer area; they are 1-based,
    // hence rows[row - 1].
    for (int row = 12; row <= 15; ++row) {
      for (const std::string& word : wordsOf(rows[row - 1])) {
        EXPECT_TRUE(allowed(file.questionTexts, word)) << "question row " << row << ": " << word;
      }
    }
    for (int row = 18; row <= 24; ++row) {
      for (const std::string& word : wordsOf(rows[row - 1])) {
        EXPECT_TRUE(allowed(file.answerTexts, word)) << "answer row " << row << ": " << word;
      }
    }
  }
}

const std::string kTitle = "\x82\x60";

// In MoreBlocksThanGroups, for example, there is one question group, so only block A1 may ever
// appear, and B1, B2 and C1 must never reach the answer area.
INSTANTIATE_TEST_SUITE_P(
    Repairs, BrokenDocument,
    testing::Values(
        BrokenFile{"NoSeparator", {kTitle, "Q1", "A1", "", "B1"}, {}, {}},
        BrokenFile{"MoreBlocksThanGroups",
                   {kTitle, "Q1", "", "", "", "/", "A1", "", "B1", "B2", "", "C1"},
                   {"Q1"},
                   {"A1"}},
        BrokenFile{"EmptyLinesAroundAndBetween",
                   {kTitle, "Q1", "", "", "", "Q2", "", "", "", "/", "", "A1", "", "", "B1", ""},
                   {"Q1", "Q2"},
                   {"A1", "B1"}},
        BrokenFile{"SecondSeparator",
                   {kTitle, "Q1", "", "", "", "Q2", "", "", "", "/", "A1", "/", "B1"},
                   {"Q1", "Q2"},
                   {"A1"}},
        BrokenFile{"ShortQuestionPart",
                   {kTitle, "Q1", "Q1b", "/", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9"},
                   {"Q1", "Q1b"},
                   {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9"}}),
    [](const testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qa98
