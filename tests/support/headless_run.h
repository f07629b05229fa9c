#pragma once
// Runs the real qa98 binary in a directory, as a user would from a shell, and reads back what
// it left behind: exit status, the real stderr and stdout, and the screen snapshots that
// --snapshot-dir writes each time the program waits for a key.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_support.h"

namespace qa98::test {

inline constexpr int kScreenRows = 25;

struct ProcessResult {
  // The exit status, or -1 when the process was killed by a signal or ran out of time.
  int exitStatus = -1;
  bool timedOut = false;
  std::string standardOutput;
  std::string standardError;
};

inline constexpr std::chrono::seconds kDefaultTimeout{120};

// Runs `binary` with `arguments` (argv[1] onwards) in `workingDirectory`. Stdin is /dev/null;
// DISPLAY and WAYLAND_DISPLAY are removed so that no window opens by chance.
ProcessResult runProcess(const std::filesystem::path& binary,
                         const std::filesystem::path& workingDirectory,
                         const std::vector<std::string>& arguments,
                         std::chrono::seconds timeout = kDefaultTimeout);

// Runs the qa98 of this build (QA98_BINARY).
ProcessResult runQa98(const std::filesystem::path& workingDirectory,
                      const std::vector<std::string>& arguments,
                      std::chrono::seconds timeout = kDefaultTimeout);

// One NNNN.txt snapshot: the 25 text rows in UTF-8 (trailing blanks already removed by the
// writer) and the text cursor, 1-based.
struct Snapshot {
  std::vector<std::string> rows;  // rows[0] is row 1
  int cursorRow = 0;
  int cursorColumn = 0;

  // Row 1..25; an empty string outside.
  const std::string& row(int oneBasedRow) const;
  // True when any row contains `text` (UTF-8).
  bool contains(std::string_view text) const;
  // The whole screen, rows joined by LF, for failure messages.
  std::string screen() const;
};

// Reads DIR/NNNN.txt; nullopt when it is missing or not in the snapshot layout.
std::optional<Snapshot> readSnapshot(const std::filesystem::path& directory, int number);
// The same from the text of a snapshot (as the snapshot writer makes it).
std::optional<Snapshot> parseSnapshot(const std::string& text);
// How many snapshots 0001, 0002, ... exist without a gap.
int countSnapshots(const std::filesystem::path& directory);
std::filesystem::path snapshotTextPath(const std::filesystem::path& directory, int number);
std::filesystem::path snapshotPicturePath(const std::filesystem::path& directory, int number);

// qa98 --host=headless --snapshot-dir=<fresh directory> [--keys=KEYS] [arguments...] in
// `workingDirectory`, run once on construction. Snapshots are numbered from 1.
//
//   qa98::test::HeadlessRun run(dataDirectory, "down,ret,esc,esc");
//   EXPECT_EQ(run.exitStatus(), 1);
//   EXPECT_TRUE(run.snapshot(2).contains("...")) << run.snapshot(2).screen();
class HeadlessRun {
 public:
  // An empty `keys` passes no --keys option: the first wait for a key ends the run.
  HeadlessRun(const std::filesystem::path& workingDirectory, std::string_view keys,
              const std::vector<std::string>& arguments = {});

  int exitStatus() const { return result_.exitStatus; }
  const ProcessResult& result() const { return result_; }
  const std::string& standardError() const { return result_.standardError; }
  const std::filesystem::path& snapshotDirectory() const { return snapshotDirectory_; }
  int snapshotCount() const;
  // Snapshot 1..snapshotCount(); a failed expectation and an empty screen if missing.
  Snapshot snapshot(int number) const;
  Snapshot lastSnapshot() const;
  std::filesystem::path picture(int number) const;

 private:
  test::TemporaryDirectory scratch_;
  std::filesystem::path snapshotDirectory_;
  ProcessResult result_;
};

}  // namespace qa98::test
