// No write of qa98pack loses an author's work: a full disk leaves the old file as it was, and
// unpack, rekey and text refuse what would replace or follow something unasked. The writer's
// own failures are tested with it (tests/common/atomic_file_tests.cpp).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "formats/image_format.h"
#include "formats/text_format.h"
#include "qa98pack/cli.h"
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

// A disk that takes 4,096 bytes and is then full.
std::size_t bytesLeftOnDisk = 0;
// Each call writes at most what the disk has left and subtracts that, so a large write returns
// short; once nothing is left it fails with ENOSPC. With 4,096 left, a 6,000-byte write writes
// 4,096 bytes, and the next call fails.
ssize_t writeUntilFull(int descriptor, const void* bytes, std::size_t count) {
  if (bytesLeftOnDisk == 0) {
    errno = ENOSPC;
    return -1;
  }
  const std::size_t taken = std::min(count, bytesLeftOnDisk);
  bytesLeftOnDisk -= taken;
  return ::write(descriptor, bytes, taken);
}

// The commands write through the atomic writer's seam (common/atomic_file.h): a full disk under
// `text` keeps the old data file.
TEST(SafeWrite, TextOnAFullDiskKeepsTheOldDataFile) {
  TemporaryDirectory directory;
  const fs::path source = directory.path() / "set.qa";
  const fs::path target = directory.path() / "qatxt.1";
  std::string longSet = "title: ＱＡ\n[question]\nq\n[answer]\n";
  // 140 lines of 61 bytes give about 8,500 bytes of answer, well past what the disk takes, so
  // writing the data file must run out of space.
  for (int line = 0; line < 140; ++line) longSet += std::string(60, 'a') + "\n";
  writeWholeFile(source, longSet);
  writeWholeFile(target, "the good qatxt.1");
  bytesLeftOnDisk = 4096;
  FileWriteCalls calls = systemFileWriteCalls();
  calls.write = writeUntilFull;
  // The replacement write holds only for this scope, and it reaches the command only because the
  // command runs in this process below.
  const ScopedFileWriteCalls full(calls);
  std::vector<std::string> arguments = {"qa98pack", "text", source.string(), "-o", target.string()};
  std::vector<char*> argv = qa98::test::argumentVector(arguments);
  // Standard error is captured so the whole message can be compared; it must name the target and
  // nothing else.
  testing::internal::CaptureStderr();
  EXPECT_EQ(runPackCommand(qa98::test::argumentCount(argv), argv.data()), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            target.string() + ": cannot write the file: No space left on device\n");
  EXPECT_EQ(readWholeFile(target), "the good qatxt.1");
  // Only set.qa and qatxt.1 remain: the failed write leaves no temporary file beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(directory.path()), fs::directory_iterator()), 2);
}

// The input is the temporary directory itself and the output is its folder out, so unpack writes
// out/qatxt.1.qa from qatxt.1.
class UnpackInto : public testing::Test {
 protected:
  void SetUp() override {
    // A minimal data file built with the library's own encoder, so unpack has something valid to
    // read.
    writeWholeFile(input_ / "qatxt.1", encodeTextFile({"\x82\x60", "q", "", "", "", "/", "a"}));
    fs::create_directory(output_);
  }
  // Extra flags go before -o.
  test::PackRun unpack(const std::string& more = "") {
    return runPackTool("unpack " + quotedPath(input_ / "qatxt.1") + " " + more + " -o " +
                       quotedPath(output_));
  }

  TemporaryDirectory directory_;
  fs::path input_ = directory_.path();
  fs::path output_ = directory_.path() / "out";
};

TEST_F(UnpackInto, RefusesAnEditedSourceUnlessForced) {
  // This file stands where unpack would write its source, as an author's edited copy would.
  writeWholeFile(output_ / "qatxt.1.qa", "the author's edits");
  const test::PackRun refused = unpack();
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.output, (output_ / "qatxt.1.qa").string() +
                                ": a file is already there: remove it, or give --force to "
                                "replace it\n");
  EXPECT_EQ(readWholeFile(output_ / "qatxt.1.qa"), "the author's edits");
  EXPECT_EQ(unpack("--force").status, 0);
  // Forced, the edit is replaced by unpack's own source, which begins with "# ".
  EXPECT_TRUE(readWholeFile(output_ / "qatxt.1.qa").starts_with("# "));
}

TEST_F(UnpackInto, NeverFollowsASymbolicLink) {
  const fs::path victim = directory_.path() / "victim.txt";
  writeWholeFile(victim, "not to be touched");
  // The output name is a link to a file outside out.
  fs::create_symlink(victim, output_ / "qatxt.1.qa");
  const test::PackRun refused = unpack();
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.output.find("a symbolic link is already there"), std::string::npos);
  // Forced, the link itself is replaced; what it pointed at stays.
  EXPECT_EQ(unpack("--force").status, 0);
  EXPECT_FALSE(fs::is_symlink(output_ / "qatxt.1.qa"));
  EXPECT_EQ(readWholeFile(victim), "not to be touched");
}

// Two errors at once: a/qatxt.1 and b/qatxt.1 both map to out/qatxt.1.qa, and out/portraits is a
// link. Both lines are expected, in that order, and nothing may be written.
TEST(Unpack, RefusesAFolderThatIsALinkAndTwoInputsOfOneNameBeforeWriting) {
  TemporaryDirectory directory;
  const fs::path& path = directory.path();
  for (const char* folder : {"a", "b", "elsewhere", "out"}) fs::create_directory(path / folder);
  const std::string set = encodeTextFile({"\x82\x60", "q", "", "", "", "/", "a"});
  writeWholeFile(path / "a/qatxt.1", set);
  writeWholeFile(path / "b/qatxt.1", set);
  auto portraits = std::make_unique<PortraitSet>();
  writeWholeFile(path / "qaimg.dat", encodeImageFile({"T", "Q", "A"}, *portraits));
  // portraits/ is where unpack puts its images; here it leads to elsewhere.
  fs::create_directory_symlink(path / "elsewhere", path / "out/portraits");
  const test::PackRun run = runPackTool(
      "unpack " + quotedPath(path / "a/qatxt.1") + " " + quotedPath(path / "b/qatxt.1") + " " +
      quotedPath(path / "qaimg.dat") + " --force -o " + quotedPath(path / "out"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, (path / "out/qatxt.1.qa").string() + ": both " +
                            (path / "a/qatxt.1").string() + " and " +
                            (path / "b/qatxt.1").string() + " would be written here\n" +
                            (path / "out/portraits").string() +
                            ": is a symbolic link, which qa98pack does not follow\n");
  EXPECT_TRUE(fs::is_empty(path / "elsewhere"));
  // out holds only the link it started with.
  EXPECT_EQ(std::distance(fs::directory_iterator(path / "out"), fs::directory_iterator()), 1);
}

TEST(PackTool, RefusesAnOutputThatIsOneOfTheInputs) {
  TemporaryDirectory directory;
  const fs::path& path = directory.path();
  const std::string source = "title: ＱＡ\n[question]\nq\n[answer]\na\n";
  writeWholeFile(path / "mine.qa", source);
  // link.qa reaches the source through a symbolic link, so both output names below are the source.
  fs::create_symlink(path / "mine.qa", path / "link.qa");
  writeWholeFile(path / "captions.txt", "T\nQ\nA\n");
  for (const char* output : {"mine.qa", "link.qa"}) {
    const test::PackRun run =
        runPackTool("text " + quotedPath(path / "mine.qa") + " -o " + quotedPath(path / output));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, (path / output).string() +
                              ": is the source: write the data file under another name\n");
  }
  EXPECT_EQ(readWholeFile(path / "mine.qa"), source);
  // image is refused in the same way when its output is its captions file, and the captions stay
  // as written.
  const test::PackRun image =
      runPackTool("image --captions " + quotedPath(path / "captions.txt") + " --portraits " +
                  quotedPath(QA98_SOURCE_DIR "/samples/portraits") + " -o " +
                  quotedPath(path / "captions.txt"));
  EXPECT_EQ(image.status, 1);
  EXPECT_EQ(readWholeFile(path / "captions.txt"), "T\nQ\nA\n");
}

// One output name for text, and the warning expected for it.
struct OutputName {
  const char* name;
  const char* warning;  // empty: none
};

// Lets GoogleTest print a case by its name in failure messages.
std::ostream& operator<<(std::ostream& out, const OutputName& name) {
  return out << name.name;
}

class TextOutputName : public testing::TestWithParam<OutputName> {};

TEST_P(TextOutputName, IsWrittenWithAWarningWhenTheReaderWouldNotListIt) {
  TemporaryDirectory directory;
  writeWholeFile(directory.path() / "set.qa", "title: ＱＡ\n[question]\nq\n[answer]\na\n");
  const fs::path output = directory.path() / GetParam().name;
  // --quiet leaves the warning as the only expected output, so an empty warning means no output at
  // all.
  const test::PackRun run = runPackTool("text --quiet " + quotedPath(directory.path() / "set.qa") +
                                        " -o " + quotedPath(output));
  EXPECT_EQ(run.status, 0);
  const std::string warning = GetParam().warning;
  EXPECT_EQ(run.output, warning.empty() ? "" : output.string() + ": warning: " + warning + "\n");
  EXPECT_TRUE(fs::exists(output));
}

// Lowercase, uppercase and a bare qatxt are listed without warning; set.dat misses the pattern,
// and qatxt.long has a four-letter extension, past 8.3.
INSTANTIATE_TEST_SUITE_P(
    Names, TextOutputName,
    testing::Values(OutputName{"qatxt.1", ""}, OutputName{"QATXT.ABC", ""}, OutputName{"qatxt", ""},
                    OutputName{"set.dat",
                               "set.dat does not match qatxt.*, the only files qa98 lists"},
                    OutputName{"qatxt.long",
                               "qatxt.long is not a DOS 8.3 name, so qa98's file search never "
                               "lists it"}),
    [](const testing::TestParamInfo<OutputName>& info) {
      // Test names may not hold dots, so qatxt.long becomes qatxt_long.
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), '.', '_');
      return name;
    });

}  // namespace
}  // namespace qa98::pack
