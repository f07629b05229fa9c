#pragma once
// The screen snapshots of --snapshot-dir: each one is DIR/NNNN.txt, the 25 text rows in UTF-8
// and a line "cursor ROW COL", and DIR/NNNN.png, the composed 640 × 400 picture. Numbers run
// from 0001 up. Any host may use it: it is called each time the program waits in waitKey with
// an empty type-ahead queue, before the next key is typed.

#include <filesystem>
#include <memory>
#include <string>

namespace qa98::pc98 {
class Machine;
}

namespace qa98::host {

class SnapshotWriter {
 public:
  // Creates the directory if it is missing. Fails, with a one-line reason in `error`, when it
  // cannot be created, is not a directory, or already holds snapshot files (NNNN.txt or
  // NNNN.png), which a run must never mix with its own.
  static std::unique_ptr<SnapshotWriter> open(const std::filesystem::path& directory,
                                              std::string& error);

  // Writes the next snapshot of the machine's screen and adds "snapshot NNNN" to the trace.
  // Returns false with a reason in `error` when a file cannot be written.
  bool write(pc98::Machine& machine, std::string& error);
  // The same for a running host: the run goes on after a failure, since what the program does
  // must not depend on the disk of the observer; only the first failure is reported, on stderr.
  void writeReportingFirstFailure(pc98::Machine& machine);

  int count() const { return count_; }
  const std::filesystem::path& directory() const { return directory_; }

 private:
  explicit SnapshotWriter(std::filesystem::path directory) : directory_(std::move(directory)) {}

  std::filesystem::path directory_;
  int count_ = 0;
  bool failureReported_ = false;
};

// "NNNN": the number with at least four digits.
std::string snapshotName(int number);

}  // namespace qa98::host
