/*
 * Runs a binary as a child process with its output captured to files, and reads back the numbered
 * screen snapshots that a headless qa98 run leaves. HeadlessRun builds the command line and runs
 * it once in its constructor through runQa98 and runProcess. Afterwards it reads snapshots from
 * its own scratch directory with readSnapshot and parseSnapshot, which expect 25 row lines
 * followed by a "cursor ROW COLUMN" line. Snapshots are numbered from 1, and counting stops at the
 * first missing number.
 */
#include "support/headless_run.h"

#include "support/child_process.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace qa98::test {

namespace {

// Four zero-padded digits, then the extension: 7 with "txt" gives "0007.txt". %.*s takes the
// length because a string_view need not end in a null.
std::string numberedName(int number, std::string_view extension) {
  char name[32];
  std::snprintf(name, sizeof name, "%04d.%.*s", number, static_cast<int>(extension.size()),
                extension.data());
  return name;
}

}  // namespace

ProcessResult runProcess(const std::filesystem::path& binary,
                         const std::filesystem::path& workingDirectory,
                         const std::vector<std::string>& arguments, std::chrono::seconds timeout) {
  // The capture directory lives until the function returns, so the output files can still be read
  // after the child ends.
  TemporaryDirectory capture;
  const std::filesystem::path outputPath = capture.path() / "stdout";
  const std::filesystem::path errorPath = capture.path() / "stderr";
  // The binary path is made absolute because the child runs in workingDirectory, where a relative
  // path would name another file.
  std::vector<std::string> command = {std::filesystem::absolute(binary).string()};
  command.insert(command.end(), arguments.begin(), arguments.end());

  ProcessResult result;
  {
    // Without a display, so that no window opens by chance.
    ChildProcess child(command, workingDirectory, {{}, {"DISPLAY", "WAYLAND_DISPLAY"}}, outputPath,
                       errorPath);
    // When the child does not start, the result keeps exitStatus -1 and empty output.
    if (!child.started()) {
      ADD_FAILURE() << "fork failed";
      return result;
    }
    if (const std::optional<int> status = child.waitForExit(timeout)) {
      result.exitStatus = *status;
    } else {
      // On timeout the child is killed, exitStatus stays -1 and timedOut is set; any output
      // written until then is still read back.
      child.kill();
      result.timedOut = true;
      ADD_FAILURE() << command[0] << " did not end within " << timeout.count() << " s";
    }
  }
  result.standardOutput = readWholeFile(outputPath);
  result.standardError = readWholeFile(errorPath);
  return result;
}

ProcessResult runQa98(const std::filesystem::path& workingDirectory,
                      const std::vector<std::string>& arguments, std::chrono::seconds timeout) {
  return runProcess(QA98_BINARY, workingDirectory, arguments, timeout);
}

const std::string& Snapshot::row(int oneBasedRow) const {
  static const std::string empty;
  // Rows outside 1..rows.size() return a static empty string, so the returned reference stays
  // valid.
  if (oneBasedRow < 1 || oneBasedRow > static_cast<int>(rows.size())) return empty;
  return rows[static_cast<std::size_t>(oneBasedRow - 1)];
}

bool Snapshot::contains(std::string_view text) const {
  for (const std::string& line : rows) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

std::string Snapshot::screen() const {
  std::string text;
  for (int row = 1; row <= static_cast<int>(rows.size()); ++row) {
    char label[16];
    // Each row gets its number right-aligned in two columns and a bar, e.g. " 3|".
    std::snprintf(label, sizeof label, "%2d|", row);
    text += label;
    text += rows[static_cast<std::size_t>(row - 1)];
    text += '\n';
  }
  text += "cursor " + std::to_string(cursorRow) + " " + std::to_string(cursorColumn) + "\n";
  return text;
}

std::filesystem::path snapshotTextPath(const std::filesystem::path& directory, int number) {
  return directory / numberedName(number, "txt");
}

std::filesystem::path snapshotPicturePath(const std::filesystem::path& directory, int number) {
  return directory / numberedName(number, "png");
}

std::optional<Snapshot> readSnapshot(const std::filesystem::path& directory, int number) {
  const std::filesystem::path path = snapshotTextPath(directory, number);
  // A missing file, or a directory at that path, gives nullopt rather than a read error.
  if (!std::filesystem::is_regular_file(path)) return std::nullopt;
  return parseSnapshot(readWholeFile(path));
}

std::optional<Snapshot> parseSnapshot(const std::string& text) {
  std::istringstream in(text);
  Snapshot snapshot;
  std::string line;
  // Exactly kScreenRows lines are read; fewer makes the text unreadable, and anything after the
  // cursor line is ignored.
  for (int row = 0; row < kScreenRows; ++row) {
    if (!std::getline(in, line)) return std::nullopt;
    snapshot.rows.push_back(line);
  }
  std::string word;
  if (!std::getline(in, line)) return std::nullopt;
  std::istringstream cursor(line);
  // The cursor line must be the word "cursor" followed by two integers.
  if (!(cursor >> word >> snapshot.cursorRow >> snapshot.cursorColumn) || word != "cursor") {
    return std::nullopt;
  }
  return snapshot;
}

int countSnapshots(const std::filesystem::path& directory) {
  int count = 0;
  while (std::filesystem::exists(snapshotTextPath(directory, count + 1))) ++count;
  return count;
}

HeadlessRun::HeadlessRun(const std::filesystem::path& workingDirectory, std::string_view keys,
                         const std::vector<std::string>& arguments)
    : snapshotDirectory_(scratch_.path() / "snapshots") {
  std::vector<std::string> all = {"--host=headless",
                                  "--snapshot-dir=" + snapshotDirectory_.string()};
  if (!keys.empty()) all.push_back("--keys=" + std::string(keys));
  all.insert(all.end(), arguments.begin(), arguments.end());
  result_ = runQa98(workingDirectory, all);
}

int HeadlessRun::snapshotCount() const {
  return countSnapshots(snapshotDirectory_);
}

Snapshot HeadlessRun::snapshot(int number) const {
  std::optional<Snapshot> snapshot = readSnapshot(snapshotDirectory_, number);
  // A missing snapshot records a failure that includes stderr, then returns 25 empty rows, so that
  // row and contains still work on it.
  if (!snapshot) {
    ADD_FAILURE() << "no readable snapshot " << number << " (the run left " << snapshotCount()
                  << "); stderr: " << result_.standardError;
    Snapshot blank;
    blank.rows.assign(kScreenRows, std::string());
    return blank;
  }
  return *snapshot;
}

Snapshot HeadlessRun::lastSnapshot() const {
  // With no snapshots this asks for number 0, which never exists, and so adds a failure.
  return snapshot(snapshotCount());
}

std::filesystem::path HeadlessRun::picture(int number) const {
  // Only the path is built; the file may not exist.
  return snapshotPicturePath(snapshotDirectory_, number);
}

}  // namespace qa98::test
