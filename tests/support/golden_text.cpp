/*
 * Turns chosen snapshots of a headless run into text and compares that text with a golden file
 * under the test data directory. describeSnapshots reads each snapshot through
 * HeadlessRun::snapshot, so a missing one fails the test and shows as blank rows.
 * screensMatchGolden writes a missing golden and fails; on a match it removes a leftover -ACTUAL
 * file, and on a mismatch it writes the actual text beside the golden and lists each differing
 * line.
 */
#include "support/golden_text.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "support/test_support.h"

namespace qa98::test {

namespace {

// getline drops the empty piece after a final LF, so "a\nb\n" gives two lines, not three.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::string describeSnapshots(const HeadlessRun& run, const std::vector<int>& numbers) {
  std::string text;
  for (const int number : numbers) {
    const Snapshot snapshot = run.snapshot(number);
    text += "=== snapshot " + std::to_string(number) + " ===\n";
    // Each snapshot yields 25 row lines and then one cursor line.
    for (int row = 1; row <= kScreenRows; ++row) text += snapshot.row(row) + "\n";
    text += "cursor " + std::to_string(snapshot.cursorRow) + " " +
            std::to_string(snapshot.cursorColumn) + "\n";
  }
  return text;
}

::testing::AssertionResult screensMatchGolden(const std::string& name, const HeadlessRun& run,
                                              const std::vector<int>& numbers) {
  const std::filesystem::path golden =
      std::filesystem::path(QA98_TEST_DATA_DIR) / "golden" / (name + ".txt");
  const std::filesystem::path actualPath = golden.parent_path() / (name + "-ACTUAL.txt");
  const std::string actual = describeSnapshots(run, numbers);
  // A first run creates the golden but still fails, so that a new file is read before it is
  // committed.
  if (!std::filesystem::exists(golden)) {
    std::filesystem::create_directories(golden.parent_path());
    test::writeWholeFile(golden, actual);
    return ::testing::AssertionFailure()
           << "no golden " << golden << ": written from this run; read it, then commit it";
  }
  const std::string expected = test::readWholeFile(golden);
  if (expected == actual) {
    // Removes any -ACTUAL file a previous failing run left, so only a current mismatch leaves one
    // behind.
    std::filesystem::remove(actualPath);
    return ::testing::AssertionSuccess();
  }
  test::writeWholeFile(actualPath, actual);
  const auto expectedLines = splitLines(expected);
  const auto actualLines = splitLines(actual);
  auto failure = ::testing::AssertionFailure();
  failure << "screens differ from " << golden << " (wrote " << actualPath << "):\n";
  // Lines past the end of the shorter text compare as empty, so an extra snapshot lists its lines
  // against "".
  const std::size_t lineCount = std::max(expectedLines.size(), actualLines.size());
  std::string section;
  for (std::size_t index = 0; index < lineCount; ++index) {
    const std::string& want = index < expectedLines.size() ? expectedLines[index] : "";
    const std::string& got = index < actualLines.size() ? actualLines[index] : "";
    // The heading is taken from the actual side, so each difference is labelled with the actual
    // snapshot it falls in.
    if (got.starts_with("===")) section = got;
    if (want != got) {
      // index + 1 counts lines of the whole file from 1, not lines within the snapshot.
      failure << section << " line " << index + 1 << "\n  - " << want << "\n  + " << got << "\n";
    }
  }
  return failure;
}

}  // namespace qa98::test
