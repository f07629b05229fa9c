// unpack (and every command that writes into a directory) changes the directory all at once or
// not at all: a full disk, a failing move, a second run at the same time or a run that dies
// during its moves never leaves a mix or a half-written file.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "qa98pack/cli.h"
#include "qa98pack/staged_files.h"
#include "support/argument_vector.h"
#include "support/pack_run.h"
#include "support/test_support.h"

namespace qa98::pack {
namespace {

namespace fs = std::filesystem;
using test::quotedPath;
using test::readWholeFile;
using test::runPackTool;
using test::TemporaryDirectory;
using test::writeWholeFile;

using DirectoryContents = std::map<std::string, std::string>;

// Every file under `directory`, by its relative path, with its size and a hash of its bytes;
// folders as "name/".
DirectoryContents contentsOf(const fs::path& directory) {
  DirectoryContents contents;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    const std::string name = entry.path().lexically_relative(directory).string();
    if (entry.is_directory()) {
      contents[name + "/"] = "";
      continue;
    }
    const std::string bytes = readWholeFile(entry.path());
    contents[name] = std::to_string(bytes.size()) + " bytes, hash " +
                     std::to_string(std::hash<std::string>{}(bytes));
  }
  return contents;
}

// The sample set's first text data file and its image file: 25 files unpacked.
std::string unpackArguments(const fs::path& output, const std::string& more = "") {
  const fs::path samples = QA98_SAMPLES_DIR;
  return "unpack " + quotedPath(samples / "qatxt.1") + " " + quotedPath(samples / "qaimg.dat") +
         " " + more + " -o " + quotedPath(output);
}

// qa98pack in this process, so that the writer's seam reaches it; returns the status.
std::string lastOutput;

int unpackInProcess(const fs::path& output, bool force) {
  const fs::path samples = QA98_SAMPLES_DIR;
  std::vector<std::string> arguments = {
      "qa98pack", "unpack",       (samples / "qatxt.1").string(), (samples / "qaimg.dat").string(),
      "-o",       output.string()};
  if (force) arguments.emplace_back("--force");
  std::vector<char*> argv = qa98::test::argumentVector(arguments);
  testing::internal::CaptureStderr();
  const int status = runPackCommand(qa98::test::argumentCount(argv), argv.data());
  lastOutput = testing::internal::GetCapturedStderr();
  return status;
}

// The `failRenamesFrom`-th rename that must not replace fails, or ends the process.
int renameCalls = 0;
int failRenamesFrom = 0;
int renameNoReplaceFailingLater(const char* from, const char* to) {
  if (++renameCalls == failRenamesFrom) {
    errno = EIO;
    return -1;
  }
  return systemFileWriteCalls().renameNoReplace(from, to);
}
int renameNoReplaceDyingLater(const char* from, const char* to) {
  if (++renameCalls >= failRenamesFrom) ::_exit(9);
  return systemFileWriteCalls().renameNoReplace(from, to);
}
std::size_t bytesLeftOnDisk = 0;
ssize_t writeUntilFull(int descriptor, const void* bytes, std::size_t count) {
  if (bytesLeftOnDisk == 0) {
    errno = ENOSPC;
    return -1;
  }
  const std::size_t taken = std::min(count, bytesLeftOnDisk);
  bytesLeftOnDisk -= taken;
  return ::write(descriptor, bytes, taken);
}

class StagedOutput : public testing::Test {
 protected:
  void SetUp() override {
    // An earlier unpack, with an author's edit in it.
    ASSERT_EQ(runPackTool(unpackArguments(output_)).status, 0);
    writeWholeFile(output_ / "captions.txt", "edited\n");
    before_ = contentsOf(output_);
  }

  TemporaryDirectory directory_;
  fs::path output_ = directory_.path() / "out";
  DirectoryContents before_;
};

TEST_F(StagedOutput, AFullDiskLeavesTheDirectoryAsItWasWithForceToo) {
  for (const bool force : {false, true}) {
    FileWriteCalls calls = systemFileWriteCalls();
    calls.write = writeUntilFull;
    bytesLeftOnDisk = 4096;
    const ScopedFileWriteCalls full(calls);
    EXPECT_EQ(unpackInProcess(output_, force), 1);
    EXPECT_EQ(contentsOf(output_), before_) << lastOutput;
  }
  EXPECT_NE(lastOutput.find("cannot write the file: No space left on device (nothing in "),
            std::string::npos)
      << lastOutput;
}

TEST_F(StagedOutput, AMoveThatFailsHalfWayPutsEveryFileBack) {
  FileWriteCalls calls = systemFileWriteCalls();
  calls.renameNoReplace = renameNoReplaceFailingLater;
  renameCalls = 0;
  // The files' own writes rename without the flag; the moves and the old files' moves aside do.
  failRenamesFrom = 12;
  {
    const ScopedFileWriteCalls failing(calls);
    EXPECT_EQ(unpackInProcess(output_, true), 1);
  }
  EXPECT_GE(renameCalls, failRenamesFrom);
  EXPECT_EQ(contentsOf(output_), before_) << lastOutput;
  EXPECT_NE(lastOutput.find("Input/output error (nothing in "), std::string::npos) << lastOutput;
}

TEST_F(StagedOutput, ARunThatDiesDuringItsMovesLeavesWholeFilesAndTheNextRunSaysWhatToDo) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileWriteCalls calls = systemFileWriteCalls();
    calls.renameNoReplace = renameNoReplaceDyingLater;
    renameCalls = 0;
    failRenamesFrom = 12;
    const ScopedFileWriteCalls dying(calls);
    unpackInProcess(output_, true);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);

  // Every file in place is whole: the old one or the new one, which is the old one here but for
  // the edited captions.
  std::vector<fs::path> leftovers;
  for (const auto& [name, bytes] : contentsOf(output_)) {
    if (name.starts_with(kUnfinishedFolderPrefix)) {
      if (name.find('/') == name.size() - 1) {
        leftovers.push_back(output_ / name.substr(0, name.size() - 1));
      }
      continue;
    }
    if (name == "captions.txt") {
      const std::string captions = readWholeFile(output_ / name);
      EXPECT_TRUE(captions == "edited\n" || captions.starts_with("ＱＡ")) << captions;
      continue;
    }
    if (before_.contains(name)) {
      EXPECT_EQ(bytes, before_.at(name)) << name;
    }
  }
  ASSERT_EQ(leftovers.size(), 1U);

  const test::PackRun next = runPackTool(unpackArguments(output_, "--force"));
  EXPECT_EQ(next.status, 0);
  EXPECT_NE(next.output.find(leftovers[0].string() + ": warning: an earlier qa98pack run stopped "
                                                     "while moving its files into "),
            std::string::npos)
      << next.output;
  EXPECT_NE(next.output.find("new/ holds the files it had not moved yet, replaced/ the files they "
                             "replaced; move back what you need, then remove this folder"),
            std::string::npos);
}

// Two runs at once that must not replace: one writes everything, the other nothing, every
// time; before, both said they had written and one silently replaced the other's files.
TEST(StagedOutputRace, OfTwoUnpacksAtOnceExactlyOneWrites) {
  TemporaryDirectory directory;
  for (int trial = 0; trial < 20; ++trial) {
    const fs::path output = directory.path() / ("out" + std::to_string(trial));
    auto first =
        std::async(std::launch::async, [&] { return runPackTool(unpackArguments(output)); });
    auto second =
        std::async(std::launch::async, [&] { return runPackTool(unpackArguments(output)); });
    const test::PackRun one = first.get();
    const test::PackRun two = second.get();
    EXPECT_EQ((one.status == 0) + (two.status == 0), 1) << "trial " << trial << ":\n"
                                                        << one.output << "\n"
                                                        << two.output;
    const DirectoryContents contents = contentsOf(output);
    EXPECT_EQ(contents.size(), 26U) << "trial " << trial;  // 25 files and portraits/
  }
}

}  // namespace
}  // namespace qa98::pack
