// DOS file search and raw file reading on the machine's disk.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "machine/file_search.h"
#include "machine/machine.h"
#include "support/test_support.h"
#include "volumes/directory_volume.h"

namespace {

using qa98::FindRecord;
using qa98::pc98::Machine;
using qa98::test::TemporaryDirectory;
using qa98::test::writeWholeFile;

// Collects every name that matches the pattern, in the order the machine returns them.
// findFirstFile fills the record, findNextFile continues from it, and any nonzero result ends the
// loop. Each name is read as a NUL-terminated string at kFindNameOffset in the record's bytes.
std::vector<std::string> findAll(Machine& machine, const char* pattern) {
  std::vector<std::string> names;
  FindRecord record{};
  for (int result = machine.findFirstFile(pattern, 0, record); result == 0;
       result = machine.findNextFile(record)) {
    names.emplace_back(reinterpret_cast<const char*>(record.bytes + qa98::kFindNameOffset));
  }
  return names;
}

TEST(FileSearch, ListsMatchingOrdinaryFilesInDirectoryOrderWithTheirCase) {
  TemporaryDirectory directory;
  const auto& path = directory.path();
  // Names that must not be listed sit beside those that must: qatxt.long has a four-letter
  // extension, qatxtqatxt.1 has a ten-letter base, .qatxt.2 starts with a dot, and other.1 does
  // not match the pattern.
  for (const char* name : {"QATXT", "qatxt.1", "QaTxt.AbC", "qatxt.long", "qatxt.t\xc3\xa9",
                           ".qatxt.2", "other.1", "qatxtqatxt.1"}) {
    writeWholeFile(path / name, "x");
  }
  // These entries are not ordinary files: a directory, a link to an ordinary file, a dangling
  // link, a link to a directory and a fifo. Of these, only the link qatxt.lnk is expected in the
  // results.
  std::filesystem::create_directory(path / "qatxt.dir");
  std::filesystem::create_symlink("QATXT", path / "qatxt.lnk");
  std::filesystem::create_symlink("missing", path / "qatxt.bad");
  std::filesystem::create_directory_symlink("qatxt.dir", path / "qatxt.dln");
  ASSERT_EQ(mkfifo((path / "qatxt.fif").c_str(), 0600), 0);

  // The directory's own order, as readdir gives it.
  std::vector<std::string> expected;
  // The expected list is filtered from a real directory listing instead of being written out, so
  // the test holds for any order the file system gives. Matching ignores case: QATXT and QaTxt.AbC
  // both match qatxt.*, and QATXT matches even though it has no extension.
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    const std::string name = entry.path().filename().string();
    if (name == "QATXT" || name == "qatxt.1" || name == "QaTxt.AbC" || name == "qatxt.lnk") {
      expected.push_back(name);
    }
  }
  Machine machine(std::make_unique<qa98::volumes::DirectoryVolume>(path));
  EXPECT_EQ(findAll(machine, "qatxt.*"), expected);
  EXPECT_TRUE(findAll(machine, "nothing.*").empty());
}

TEST(FileSearch, NoMoreFilesIsErrorEighteenAndAStaleRecordFindsNothing) {
  TemporaryDirectory directory;
  writeWholeFile(directory.path() / "qatxt.1", "x");
  Machine machine(std::make_unique<qa98::volumes::DirectoryVolume>(directory.path()));
  FindRecord record{};
  EXPECT_EQ(machine.findFirstFile("qatxt.*", 0, record), 0);
  // After the one match, each further findNextFile on the same record keeps returning
  // kDosNoMoreFiles and does not restart the search.
  EXPECT_EQ(machine.findNextFile(record), qa98::kDosNoMoreFiles);
  EXPECT_EQ(machine.findNextFile(record), qa98::kDosNoMoreFiles);
  FindRecord empty{};
  EXPECT_EQ(machine.findFirstFile("none.*", 0, empty), qa98::kDosNoMoreFiles);
  // A zeroed record that no findFirstFile ever filled counts as a finished search, not one to
  // continue.
  FindRecord never{};
  EXPECT_EQ(machine.findNextFile(never), qa98::kDosNoMoreFiles);
}

TEST(RawFiles, ReadEveryByteThenMinusOneAndRefuseWhatCannotBeOpened) {
  TemporaryDirectory directory;
  // The explicit length 3 is required because a string built from the literal alone would stop at
  // the leading zero byte and be empty. Splitting the literal keeps the letter a out of the hex
  // escape before it, which would otherwise absorb it.
  writeWholeFile(directory.path() / "data", std::string("\x00\xff"
                                                        "a",
                                                        3));
  std::filesystem::create_directory(directory.path() / "folder");
  Machine machine(std::make_unique<qa98::volumes::DirectoryVolume>(directory.path()));
  const int handle = machine.openFile("data");
  ASSERT_GE(handle, 0);
  // readByte returns each byte as a non-negative value, so 0xff comes back as 255 and cannot be
  // confused with -1. The value -1 means end of file, and it repeats on every later read.
  EXPECT_EQ(machine.readByte(handle), 0x00);
  EXPECT_EQ(machine.readByte(handle), 0xff);
  EXPECT_EQ(machine.readByte(handle), 'a');
  EXPECT_EQ(machine.readByte(handle), -1);
  EXPECT_EQ(machine.readByte(handle), -1);
  machine.closeFile(handle);
  EXPECT_EQ(machine.readByte(handle), -1);
  // A closed handle and a handle that was never issued both read -1, and closeFile on a negative
  // handle has no visible effect.
  EXPECT_EQ(machine.readByte(12345), -1);
  machine.closeFile(-7);
  EXPECT_EQ(machine.openFile("missing"), -1);
  EXPECT_EQ(machine.openFile("folder"), -1);
  EXPECT_EQ(machine.openFile(nullptr), -1);
}

TEST(RawFiles, TheTableOfHandlesIsSmallAndSlotsAreReused) {
  TemporaryDirectory directory;
  writeWholeFile(directory.path() / "data", "x");
  Machine machine(std::make_unique<qa98::volumes::DirectoryVolume>(directory.path()));
  std::set<int> handles;
  // Fills every slot of the table with the same file, and each open must get its own handle.
  for (int open = 0; open < qa98::pc98::FileTable::kSlots; ++open) {
    handles.insert(machine.openFile("data"));
  }
  EXPECT_EQ(handles.size(), static_cast<std::size_t>(qa98::pc98::FileTable::kSlots));
  EXPECT_EQ(handles.count(-1), 0u);
  EXPECT_EQ(machine.openFile("data"), -1);
  // Because std::set is ordered, handles.begin() is the smallest handle. After it is closed, the
  // next open must get that freed slot back.
  machine.closeFile(*handles.begin());
  EXPECT_EQ(machine.openFile("data"), *handles.begin());
}

TEST(RawFiles, AnUnreadableFileIsListedButCannotBeOpened) {
  // Skipped when running as root, because permission bits do not stop root from opening the file
  // and the last expectation would fail.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TemporaryDirectory directory;
  writeWholeFile(directory.path() / "qatxt.1", "x");
  std::filesystem::permissions(directory.path() / "qatxt.1", std::filesystem::perms::none);
  Machine machine(std::make_unique<qa98::volumes::DirectoryVolume>(directory.path()));
  // Listing needs only the directory, so a file with no permissions still appears; it is the open
  // that fails.
  EXPECT_EQ(findAll(machine, "qatxt.*"), std::vector<std::string>{"qatxt.1"});
  EXPECT_EQ(machine.openFile("qatxt.1"), -1);
}

TEST(Disk, IsTheDirectoryTheMachineWasGivenAndNamesNeverReachPastIt) {
  TemporaryDirectory outside;
  const auto disk = outside.path() / "disk";
  std::filesystem::create_directory(disk);
  writeWholeFile(disk / "qatxt.1", "in");
  writeWholeFile(outside.path() / "qatxt.2", "out");
  const std::filesystem::path started = std::filesystem::current_path();
  Machine machine(std::make_unique<qa98::volumes::DirectoryVolume>(disk));
  EXPECT_EQ(findAll(machine, "qatxt.*"), std::vector<std::string>{"qatxt.1"});
  const int handle = machine.openFile("qatxt.1");
  ASSERT_GE(handle, 0);
  EXPECT_EQ(machine.readByte(handle), 'i');
  // Each name tries to leave the disk directory or reach another drive: a parent path with either
  // slash, a drive prefix, the empty name, and the parent itself. All must fail, even though
  // qatxt.2 exists just outside.
  for (const char* name : {"../qatxt.2", "..\\qatxt.2", "A:qatxt.1", "", ".."}) {
    EXPECT_EQ(machine.openFile(name), -1) << name;
  }
  EXPECT_TRUE(findAll(machine, "../qatxt.*").empty());
  // The machine reaches files through the directory it was given and leaves the process's working
  // directory unchanged.
  EXPECT_EQ(std::filesystem::current_path(), started);
}

}  // namespace
