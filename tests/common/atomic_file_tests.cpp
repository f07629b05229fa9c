// The one writer: a failing disk leaves the old file as it was, and a write that must not
// replace never does, whatever else writes there meanwhile.

#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace qa98 {
namespace {

namespace fs = std::filesystem;
using test::readWholeFile;
using test::TemporaryDirectory;
using test::writeWholeFile;

// A disk that takes 4,096 bytes and is then full, and other calls that fail with an error.
std::size_t bytesLeftOnDisk = 0;
// Each call hands the real write at most bytesLeftOnDisk bytes and subtracts what it handed over.
// Once the counter is zero, every call fails with ENOSPC. With 4,096 bytes left and a 10,000-byte
// file, the 4,096 are used up first and the next call fails, so the write breaks off partway
// through the data.
ssize_t writeUntilFull(int descriptor, const void* bytes, std::size_t count) {
  if (bytesLeftOnDisk == 0) {
    errno = ENOSPC;
    return -1;
  }
  const std::size_t taken = std::min(count, bytesLeftOnDisk);
  bytesLeftOnDisk -= taken;
  return ::write(descriptor, bytes, taken);
}
int failWithAccess(char*) {
  errno = EACCES;
  return -1;
}
int failWithIo(int) {
  errno = EIO;
  return -1;
}
int failAcrossDevices(const char*, const char*) {
  errno = EXDEV;
  return -1;
}
// Fails as a rename does when the file system rejects the no-replace flag (EINVAL). The tests
// below then expect the writer to put the file in place through a hard link, or to report that a
// file exists.
int answerWithoutTheFlag(const char*, const char*) {
  errno = EINVAL;
  return -1;
}
// This counter is global and outlives each test, so the test that reads it sets it to 0 first.
int linkCalls = 0;
int countedLink(const char* from, const char* to) {
  ++linkCalls;
  return ::link(from, to);
}

// Starts from the system's set of calls and lets the lambda swap one or more of them, so every
// step left alone still goes to the real call.
FileWriteCalls withCall(auto change) {
  FileWriteCalls calls = systemFileWriteCalls();
  change(calls);
  return calls;
}

// Counts every entry, so a temporary file left beside the target turns the expected 1 into 2.
std::size_t entryCount(const fs::path& directory) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(directory), fs::directory_iterator()));
}

// One parameter row holds the name used in the test name, the calls to install, the overwrite
// mode, and the exact reason text the failure must give.
struct FailingStep {
  const char* name;
  FileWriteCalls calls;
  Overwrite overwrite;
  const char* reason;
};

// PrintToStringParamName prints a row through this operator, so each case is named after its step,
// as in Steps/FailingWrite.DiskFull.
std::ostream& operator<<(std::ostream& out, const FailingStep& step) {
  return out << step.name;
}

class FailingWrite : public testing::TestWithParam<FailingStep> {};

TEST_P(FailingWrite, LeavesTheOldFileAsItWasAndNoTemporaryBehind) {
  TemporaryDirectory directory;
  const fs::path target = directory.path() / "qatxt.1";
  const std::string old = "the author's good file";
  writeWholeFile(target, old);
  // A DiskFull run drains the counter to zero, so each case sets it back before writing. Only the
  // DiskFull row installs writeUntilFull.
  bytesLeftOnDisk = 4096;
  FileWriteResult result;
  {
    // The substituted calls are in force only inside this block, which surrounds the write alone;
    // the checks below run outside it.
    const ScopedFileWriteCalls failing(GetParam().calls);
    // The 10,000 bytes exceed the 4,096 the full disk takes, so the DiskFull case fails in the
    // middle of writing.
    result = writeFileAtomically(target, std::string(10000, 'x'), GetParam().overwrite);
  }
  EXPECT_FALSE(result.succeeded());
  EXPECT_EQ(result.reason, GetParam().reason);
  EXPECT_EQ(readWholeFile(target), old);
  // The only entry left is the old target, so no temporary name remains after any failing step.
  EXPECT_EQ(entryCount(directory.path()), 1U);
}

// The rows fail one step each, in the order a write takes them. The last two refuse to overwrite
// the existing file. The final row also makes the no-replace rename answer EINVAL, and the reason
// must still be "File exists".
INSTANTIATE_TEST_SUITE_P(
    Steps, FailingWrite,
    testing::Values(
        FailingStep{
            "NoTemporary", withCall([](FileWriteCalls& c) { c.makeTemporary = failWithAccess; }),
            Overwrite::replace, "cannot make a temporary file beside it: Permission denied"},
        FailingStep{"DiskFull", withCall([](FileWriteCalls& c) { c.write = writeUntilFull; }),
                    Overwrite::replace, "cannot write the file: No space left on device"},
        FailingStep{"Flush", withCall([](FileWriteCalls& c) { c.flush = failWithIo; }),
                    Overwrite::replace, "cannot write the file: Input/output error"},
        FailingStep{"Close", withCall([](FileWriteCalls& c) { c.close = failWithIo; }),
                    Overwrite::replace, "cannot write the file: Input/output error"},
        FailingStep{"Rename", withCall([](FileWriteCalls& c) { c.rename = failAcrossDevices; }),
                    Overwrite::replace, "cannot put the file in place: Invalid cross-device link"},
        FailingStep{"AFileIsThere", systemFileWriteCalls(), Overwrite::refuse,
                    "cannot put the file in place without replacing: File exists"},
        FailingStep{"AFileIsThereWithoutTheFlag",
                    withCall([](FileWriteCalls& c) { c.renameNoReplace = answerWithoutTheFlag; }),
                    Overwrite::refuse,
                    "cannot put the file in place without replacing: File exists"}),
    testing::PrintToStringParamName());

// The permissions set here (owner read and write, group read) must still be on the target after it
// is replaced.
TEST(AtomicFile, ReplacesTheFileAndKeepsItsMode) {
  TemporaryDirectory directory;
  const fs::path target = directory.path() / "qatxt.1";
  writeWholeFile(target, "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const FileWriteResult result = writeFileAtomically(target, "new");
  ASSERT_TRUE(result.succeeded()) << result.reason;
  EXPECT_EQ(readWholeFile(target), "new");
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Refusing reports EEXIST and leaves the link in place. Replacing puts a regular file where the
// link was, and the file the link pointed to keeps its bytes.
TEST(AtomicFile, ALinkAtTheTargetIsReplacedOrRefusedButNeverFollowed) {
  TemporaryDirectory directory;
  const fs::path victim = directory.path() / "victim";
  const fs::path target = directory.path() / "link";
  writeWholeFile(victim, "not to be touched");
  fs::create_symlink(victim, target);
  EXPECT_EQ(writeFileAtomically(target, "new", Overwrite::refuse).error, EEXIST);
  EXPECT_TRUE(fs::is_symlink(target));
  ASSERT_TRUE(writeFileAtomically(target, "new", Overwrite::replace).succeeded());
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(readWholeFile(target), "new");
  EXPECT_EQ(readWholeFile(victim), "not to be touched");
}

// Where the file system has no RENAME_NOREPLACE, a hard link puts the file in place and the
// temporary name goes.
TEST(AtomicFile, WithoutTheNoReplaceFlagAHardLinkWritesANewFile) {
  TemporaryDirectory directory;
  const fs::path target = directory.path() / "new";
  linkCalls = 0;
  const ScopedFileWriteCalls withoutFlag(withCall([](FileWriteCalls& c) {
    c.renameNoReplace = answerWithoutTheFlag;
    c.link = countedLink;
  }));
  // Refusing succeeds here because no file exists yet at the target name.
  ASSERT_TRUE(writeFileAtomically(target, "bytes", Overwrite::refuse).succeeded());
  // Exactly one link call was made: the hard link put the file in place once the flagged rename
  // gave EINVAL.
  EXPECT_EQ(linkCalls, 1);
  EXPECT_EQ(readWholeFile(target), "bytes");
  EXPECT_EQ(entryCount(directory.path()), 1U);
}

// Many writers at once that must not replace: exactly one file wins, whole, and every other
// writer is told that a file is there.
TEST(AtomicFile, OfWritersRacingForOneNameThatMustNotReplaceExactlyOneWins) {
  TemporaryDirectory directory;
  const fs::path target = directory.path() / "qatxt.1.qa";
  constexpr int kWriters = 8;
  // Every writer thread increments these counters, so they are atomic.
  std::atomic<int> written = 0;
  std::atomic<int> refused = 0;
  std::vector<std::thread> writers;
  writers.reserve(kWriters);
  for (int writer = 0; writer < kWriters; ++writer) {
    // The writer index is captured by value, so each thread fills its file with its own letter,
    // 'a' through 'h' for eight writers.
    writers.emplace_back([&, writer] {
      const FileWriteResult result = writeFileAtomically(
          target, std::string(100000, static_cast<char>('a' + writer)), Overwrite::refuse);
      if (result.succeeded()) ++written;
      // A writer that fails with any error other than EEXIST counts as neither written nor
      // refused, which would bring refused below 7.
      if (result.error == EEXIST) ++refused;
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(written, 1);
  EXPECT_EQ(refused, kWriters - 1);
  const std::string bytes = readWholeFile(target);
  // Every byte must equal the first one, so the file holds one writer's letter throughout and no
  // mix of two writers.
  EXPECT_EQ(bytes, std::string(100000, bytes[0]));
  EXPECT_EQ(entryCount(directory.path()), 1U);
}

// moveFileIntoPlace follows the same overwrite rules: refusing reports EEXIST and leaves "old" in
// place. Replacing installs the finished file and removes its former name.
TEST(AtomicFile, MovesAFinishedFileIntoPlaceByTheSameRules) {
  TemporaryDirectory directory;
  const fs::path finished = directory.path() / "finished";
  const fs::path target = directory.path() / "target";
  writeWholeFile(finished, "new");
  writeWholeFile(target, "old");
  EXPECT_EQ(moveFileIntoPlace(finished, target, Overwrite::refuse).error, EEXIST);
  EXPECT_EQ(readWholeFile(target), "old");
  ASSERT_TRUE(moveFileIntoPlace(finished, target, Overwrite::replace).succeeded());
  EXPECT_EQ(readWholeFile(target), "new");
  EXPECT_FALSE(fs::exists(finished));
}

}  // namespace
}  // namespace qa98
