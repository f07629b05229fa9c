// Snapshots are written whole and never over a file that another run put there meanwhile.

#include "hosts/automation/snapshot_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/machine.h"
#include "support/test_support.h"

namespace qa98::host {
namespace {

// A snapshot file appears after open. write refuses to replace it, reports "File exists" and
// leaves the content as it was.
TEST(SnapshotWriter, NeverReplacesASnapshotThatAppearedAfterItOpened) {
  test::TemporaryDirectory directory;
  std::string error;
  const auto snapshots = SnapshotWriter::open(directory.path(), error);
  ASSERT_TRUE(snapshots) << error;
  test::writeWholeFile(directory.path() / "0001.txt", "another run's");
  pc98::Machine machine;
  EXPECT_FALSE(snapshots->write(machine, error));
  EXPECT_EQ(error, (directory.path() / "0001.txt").string() +
                       ": cannot put the file in place without replacing: File exists");
  EXPECT_EQ(test::readWholeFile(directory.path() / "0001.txt"), "another run's");
  // The failed write still used up number 0001, so the next snapshot goes to 0002.
  EXPECT_TRUE(snapshots->write(machine, error)) << error;
  EXPECT_TRUE(std::filesystem::exists(directory.path() / "0002.png"));
}

}  // namespace
}  // namespace qa98::host
