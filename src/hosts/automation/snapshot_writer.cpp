/*
 * Writes numbered screen snapshots into one directory. open makes sure the directory exists and
 * holds no NNNN.txt or NNNN.png. Each write then bumps the counter, traces the event, and writes
 * the text file and then the PNG, both refusing to overwrite. A failed text file stops the write
 * before the picture. writeReportingFirstFailure wraps write for running hosts.
 */
#include "hosts/automation/snapshot_writer.h"

#include <array>
#include <cstdio>
#include <vector>

#include "common/atomic_file.h"
#include "common/escaped_text.h"
#include "common/png_file.h"
#include "hosts/automation/snapshot_text.h"
#include "machine/machine.h"

namespace qa98::host {

namespace {

// Matches exactly four ASCII digits, a dot, and txt or png. So 0012.txt counts, while 12.txt,
// 00012.txt and 0012.TXT do not.
bool isSnapshotFileName(const std::string& name) {
  if (name.size() != 8 || name[4] != '.') return false;
  for (int index = 0; index < 4; ++index) {
    if (name[static_cast<std::size_t>(index)] < '0' ||
        name[static_cast<std::size_t>(index)] > '9') {
      return false;
    }
  }
  const std::string extension = name.substr(5);
  return extension == "txt" || extension == "png";
}

// Whole or not at all, like the picture beside it, and never over a file that is there: the
// directory held no snapshot when the run began, so one there now is another run's.
bool writeTextFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
  const FileWriteResult written = writeFileAtomically(path, text, Overwrite::refuse);
  if (!written.succeeded()) error = path.string() + ": " + written.reason;
  return written.succeeded();
}

}  // namespace

// Zero-pads to four digits, as 7 gives 0007. Past 9999 the name just grows, as 12345 gives 12345,
// and the 16-byte buffer holds any int.
std::string snapshotName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d", number);
  return name;
}

std::unique_ptr<SnapshotWriter> SnapshotWriter::open(const std::filesystem::path& directory,
                                                     std::string& error) {
  std::error_code failure;
  // Its error is not checked here: is_directory on the next line decides, which covers both a
  // failed create and an existing non-directory.
  std::filesystem::create_directories(directory, failure);
  if (!std::filesystem::is_directory(directory, failure)) {
    error = "--snapshot-dir: " + directory.string() + " is not a directory and cannot be made one";
    return nullptr;
  }
  std::filesystem::directory_iterator entries(directory, failure);
  if (failure) {
    error = "--snapshot-dir: cannot read " + directory.string();
    return nullptr;
  }
  for (const std::filesystem::directory_entry& entry : entries) {
    if (isSnapshotFileName(entry.path().filename().string())) {
      error = "--snapshot-dir: " + directory.string() + " already holds snapshots (" +
              entry.path().filename().string() + "); give an empty directory";
      return nullptr;
    }
  }
  return std::unique_ptr<SnapshotWriter>(new SnapshotWriter(directory));
}

bool SnapshotWriter::write(pc98::Machine& machine, std::string& error) {
  // Counted before writing, so a failed snapshot still uses up its number and the next one does
  // not reuse it.
  ++count_;
  const std::string name = snapshotName(count_);
  machine.traceHostEvent("snapshot " + name);
  if (!writeTextFile(directory_ / (name + ".txt"), snapshotText(machine), error)) return false;
  std::vector<std::uint8_t> picture(pc98::kComposedRgbBytes);
  machine.composeRgb(
      std::span<std::uint8_t, pc98::kComposedRgbBytes>(picture.data(), pc98::kComposedRgbBytes));
  return writeRgbPng(directory_ / (name + ".png"), picture, pc98::kScreenWidth, pc98::kScreenHeight,
                     error, Overwrite::refuse);
}

void SnapshotWriter::writeReportingFirstFailure(pc98::Machine& machine) {
  std::string error;
  if (!write(machine, error) && !failureReported_) {
    std::fprintf(stderr, "qa98: %s\n", escapedForTerminal(error).c_str());
    failureReported_ = true;
  }
}

}  // namespace qa98::host
