/*
 * Runs a program, usually qa98, as a child process and reads back what it left: its exit status,
 * its standard output and error, and the numbered screen snapshots the headless host writes.
 * runProcess forks; the child sends its output to files in a temporary directory and calls execve,
 * while the parent polls waitpid every 5 ms and kills the child with SIGKILL once the timeout has
 * passed. HeadlessRun runs the whole program in its constructor, with a snapshot directory under
 * its own scratch directory. Its accessors only read that directory afterwards: NNNN.txt holds
 * kScreenRows lines and then a "cursor row column" line, and NNNN.png holds the matching picture.
 */
#include "e2e/support/e2e.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace qa98::e2e {

namespace {

// Sets how finely the deadline is checked: the parent notices the child's exit at most about this
// long after it happens.
constexpr auto kPollInterval = std::chrono::milliseconds(5);

// Builds a four-digit, zero-padded name, so 7 and "txt" give "0007.txt"; %.*s is used because a
// string_view need not end in a null byte.
std::string numberedName(int number, std::string_view extension) {
  char name[32];
  std::snprintf(name, sizeof name, "%04d.%.*s", number, static_cast<int>(extension.size()),
                extension.data());
  return name;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void execInChild(const std::string& binary, const std::string& directory,
                              std::vector<char*>& argv, std::vector<char*>& environment,
                              const std::string& outputPath, const std::string& errorPath) {
  // Exit status 127 marks a child that could not prepare its files or exec, and runProcess reports
  // it like any other exit status.
  if (!test::prepareChildForExec(directory.c_str(), outputPath.c_str(), errorPath.c_str())) {
    _exit(127);
  }
  execve(binary.c_str(), argv.data(), environment.data());
  _exit(127);
}

}  // namespace

ProcessResult runProcess(const std::filesystem::path& binary,
                         const std::filesystem::path& workingDirectory,
                         const std::vector<std::string>& arguments, std::chrono::seconds timeout) {
  test::TemporaryDirectory capture;
  const std::string outputPath = (capture.path() / "stdout").string();
  const std::string errorPath = (capture.path() / "stderr").string();
  // Made absolute so that the path does not depend on the working directory the child is given.
  const std::string binaryPath = std::filesystem::absolute(binary).string();
  const std::string directory = workingDirectory.string();

  // argv points into these owned copies, so the copies must live until execve. argv[0] is the
  // binary's path, and the trailing nullptr is required by execve.
  std::vector<std::string> argumentCopies;
  argumentCopies.push_back(binaryPath);
  argumentCopies.insert(argumentCopies.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : argumentCopies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // The environment without a display, so that no window opens by chance.
  std::vector<char*> environment;
  // The entries point into environ itself rather than into copies, and execve receives them with
  // the display variables filtered out.
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view entry(*variable);
    if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=")) continue;
    environment.push_back(*variable);
  }
  environment.push_back(nullptr);

  // Flushes every stdio stream so that no buffered output is still pending in the copy of the
  // process that the child inherits.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    return {};
  }
  if (child == 0) execInChild(binaryPath, directory, argv, environment, outputPath, errorPath);

  ProcessResult result;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // With WNOHANG, waitpid returns 0 while the child still runs, and the child's pid once it has
    // ended.
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      // The blocking waitpid after SIGKILL reaps the killed child, so that no zombie is left
      // behind.
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      result.timedOut = true;
      ADD_FAILURE() << binaryPath << " did not end within " << timeout.count() << " s";
      break;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  // exitStatus is set only for a normal exit; a timeout or a death by signal leaves the field at
  // its default.
  if (!result.timedOut && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  result.standardOutput = test::readWholeFile(outputPath);
  result.standardError = test::readWholeFile(errorPath);
  return result;
}

ProcessResult runQa98(const std::filesystem::path& workingDirectory,
                      const std::vector<std::string>& arguments, std::chrono::seconds timeout) {
  return runProcess(QA98_BINARY, workingDirectory, arguments, timeout);
}

// Rows are 1-based. Out of range, for example row(0) or row(26) on a 25-row screen, returns a
// reference to a static empty string, so callers can compare rows without checking bounds.
const std::string& Snapshot::row(int oneBasedRow) const {
  static const std::string empty;
  if (oneBasedRow < 1 || oneBasedRow > static_cast<int>(rows.size())) return empty;
  return rows[static_cast<std::size_t>(oneBasedRow - 1)];
}

bool Snapshot::contains(std::string_view text) const {
  for (const std::string& line : rows) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// Labels each row as " 3|" and then adds the cursor line, which gives failure messages a readable
// picture of the screen.
std::string Snapshot::screen() const {
  std::string text;
  for (int row = 1; row <= static_cast<int>(rows.size()); ++row) {
    char label[16];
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

// Returns nullopt if the file is missing, has fewer than kScreenRows lines, or the next line is
// not "cursor R C". Any lines after that are ignored.
std::optional<Snapshot> readSnapshot(const std::filesystem::path& directory, int number) {
  const std::filesystem::path path = snapshotTextPath(directory, number);
  if (!std::filesystem::is_regular_file(path)) return std::nullopt;
  std::istringstream in(test::readWholeFile(path));
  Snapshot snapshot;
  std::string line;
  for (int row = 0; row < kScreenRows; ++row) {
    if (!std::getline(in, line)) return std::nullopt;
    snapshot.rows.push_back(line);
  }
  std::string word;
  if (!std::getline(in, line)) return std::nullopt;
  std::istringstream cursor(line);
  if (!(cursor >> word >> snapshot.cursorRow >> snapshot.cursorColumn) || word != "cursor") {
    return std::nullopt;
  }
  return snapshot;
}

// Counts consecutive numbers from 1 and stops at the first gap: with 0001 to 0002 and 0004
// present, the result is 2.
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
  // Empty keys leave out --keys altogether. The caller's extra arguments follow the headless
  // options.
  if (!keys.empty()) all.push_back("--keys=" + std::string(keys));
  all.insert(all.end(), arguments.begin(), arguments.end());
  result_ = runQa98(workingDirectory, all);
}

int HeadlessRun::snapshotCount() const {
  return countSnapshots(snapshotDirectory_);
}

// A missing snapshot records a non-fatal failure and returns kScreenRows blank rows, so later row
// checks fail instead of crashing.
Snapshot HeadlessRun::snapshot(int number) const {
  std::optional<Snapshot> snapshot = readSnapshot(snapshotDirectory_, number);
  if (!snapshot) {
    ADD_FAILURE() << "no readable snapshot " << number << " (the run left " << snapshotCount()
                  << "); stderr: " << result_.standardError;
    Snapshot blank;
    blank.rows.assign(kScreenRows, std::string());
    return blank;
  }
  return *snapshot;
}

// With no snapshots at all, this asks for snapshot 0, which gives the blank result and a failure.
Snapshot HeadlessRun::lastSnapshot() const {
  return snapshot(snapshotCount());
}

// Only builds the path; whether the file exists is up to the reader.
std::filesystem::path HeadlessRun::picture(int number) const {
  return snapshotPicturePath(snapshotDirectory_, number);
}

}  // namespace qa98::e2e
