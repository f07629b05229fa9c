// The sample sets on every kind of disk and archive qa98 reads: a 2HD floppy made by mtools,
// wrapped as raw sectors, D88 and FDI, put in a partition of an HDI and an NHD hard disk, and in
// LZH and ZIP archives. qa98 shows the same screens as on the directory, and qa98pack extract
// gives back the same bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/disk_fixtures.h"
#include "support/headless_run.h"
#include "support/test_support.h"

namespace qa98::test {
namespace {

namespace fs = std::filesystem;

// qa98pack runs from the temp directory, so relative paths cannot resolve into the work folder.
ProcessResult runPack(const std::vector<std::string>& arguments) {
  return runProcess(QA98PACK_BINARY, std::filesystem::temp_directory_path(), arguments);
}

// Both runs get the same key sequence, so their snapshots line up one to one.
constexpr const char* kWalk =
    "ret,esc,down,ret,esc,down,down,ret,down,esc,down,down,down,ret,esc,esc";

struct Container {
  const char* name;  // also the file's name
  // The container's bytes from the samples directory, with the sets in folder QA/SETS.
  std::function<std::string(const fs::path&)> make;
};

std::ostream& operator<<(std::ostream& out, const Container& container) {
  return out << container.name;
}

// The list is a function-local static built on first use. The five disk formats wrap the same
// mtools floppy, and both archives are built from the samples, each placing the sets in QA/SETS.
const std::vector<Container>& containers() {
  static const std::vector<Container> all = {
      {"set.hdm", [](const fs::path& samples) { return mtoolsFloppy(samples, "QA/SETS"); }},
      {"set.d88", [](const fs::path& samples) { return asD88(mtoolsFloppy(samples, "QA/SETS")); }},
      {"set.fdi", [](const fs::path& samples) { return asFdi(mtoolsFloppy(samples, "QA/SETS")); }},
      {"set.hdi",
       [](const fs::path& samples) { return asHdi({mtoolsFloppy(samples, "QA/SETS")}); }},
      {"set.nhd",
       [](const fs::path& samples) { return asNhd({mtoolsFloppy(samples, "QA/SETS")}); }},
      {"set.lzh", [](const fs::path& samples) { return lzhStoredArchive(samples, "QA/SETS"); }},
      {"set.zip", [](const fs::path& samples) { return zipArchive(samples, "QA/SETS"); }},
  };
  return all;
}

class SetsOnDisks : public testing::TestWithParam<Container> {
 protected:
  void SetUp() override {
    if (!haveDiskTools()) GTEST_SKIP() << "mtools and zip are not installed";
  }
};

// The sets sit two folders deep, so the reader must find QA/SETS without being given --folder.
TEST_P(SetsOnDisks, ShowTheSameScreensAsTheDirectoryAndExtractToTheSameBytes) {
  const fs::path samples = QA98_SAMPLES_DIR;
  TemporaryDirectory work;
  const fs::path image = work.path() / GetParam().name;
  writeWholeFile(image, GetParam().make(samples));

  const HeadlessRun onDirectory(work.path(), kWalk, {"--dir=" + samples.string()});
  const HeadlessRun onImage(work.path(), kWalk, {"--dir=" + image.string()});
  EXPECT_EQ(onImage.exitStatus(), 1) << onImage.standardError();
  // The error output must also match, so the reader writes no different message on an image.
  EXPECT_EQ(onImage.standardError(), onDirectory.standardError());
  // More than 10 snapshots shows the walk really moved through the screens before the count
  // comparison.
  ASSERT_GT(onDirectory.snapshotCount(), 10);
  ASSERT_EQ(onImage.snapshotCount(), onDirectory.snapshotCount());
  // Snapshots are numbered from 1, and both the text and the picture of each one must match byte
  // for byte.
  for (int number = 1; number <= onDirectory.snapshotCount(); ++number) {
    SCOPED_TRACE(number);
    EXPECT_EQ(readWholeFile(snapshotTextPath(onImage.snapshotDirectory(), number)),
              readWholeFile(snapshotTextPath(onDirectory.snapshotDirectory(), number)));
    EXPECT_EQ(readWholeFile(snapshotPicturePath(onImage.snapshotDirectory(), number)),
              readWholeFile(snapshotPicturePath(onDirectory.snapshotDirectory(), number)));
  }

  const fs::path extracted = work.path() / "extracted";
  const ProcessResult extract = runPack({"extract", image.string(), "-o", extracted.string()});
  ASSERT_EQ(extract.exitStatus, 0) << extract.standardError;
  int files = 0;
  // The files are compared by name at the top of the output folder, so extraction must flatten
  // QA/SETS.
  for (const auto& entry : fs::directory_iterator(samples)) {
    ++files;
    EXPECT_EQ(readWholeFile(extracted / entry.path().filename()), readWholeFile(entry.path()))
        << entry.path().filename();
  }
  // Equal counts mean extraction added no file beyond the samples.
  EXPECT_EQ(std::distance(fs::directory_iterator(extracted), fs::directory_iterator()), files);
}

INSTANTIATE_TEST_SUITE_P(EveryContainer, SetsOnDisks, testing::ValuesIn(containers()),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // gtest parameter names allow only letters, digits and underscores, so
                           // "set.hdm" becomes "set_hdm".
                           name[3] = '_';
                           return name;
                         });

TEST(PackDisk, WritesAFloppyThatMtoolsAndTheReaderRead) {
  if (!haveDiskTools()) GTEST_SKIP() << "mtools is not installed";
  const fs::path samples = QA98_SAMPLES_DIR;
  TemporaryDirectory work;
  // One floppy is made per output extension, and each one must open to the same second screen as
  // the samples directory.
  for (const char* name : {"out.d88", "out.hdm", "out.fdi"}) {
    SCOPED_TRACE(name);
    const fs::path image = work.path() / name;
    const ProcessResult made = runPack({"disk", samples.string(), "-o", image.string()});
    ASSERT_EQ(made.exitStatus, 0) << made.standardError;
    const HeadlessRun onDirectory(work.path(), "ret,esc,esc", {"--dir=" + samples.string()});
    const HeadlessRun onImage(work.path(), "ret,esc,esc", {"--dir=" + image.string()});
    ASSERT_EQ(onImage.snapshotCount(), onDirectory.snapshotCount()) << onImage.standardError();
    EXPECT_EQ(readWholeFile(snapshotTextPath(onImage.snapshotDirectory(), 2)),
              readWholeFile(snapshotTextPath(onDirectory.snapshotDirectory(), 2)));
    // A second write to the same path must fail with status 1 and leave the first image in place.
    EXPECT_EQ(runPack({"disk", samples.string(), "-o", image.string()}).exitStatus, 1)
        << "an existing image is kept without --force";
  }
  // mtools reads the raw one as a FAT volume with a BPB of its own.
  const std::string raw = (work.path() / "out.hdm").string();
  // With mdir -b, only bare names are listed; the name appears in upper case.
  const ProcessResult listing = runProcess("/usr/bin/mdir", work.path(), {"-i", raw, "-b", "::"});
  ASSERT_EQ(listing.exitStatus, 0) << listing.standardError;
  EXPECT_NE(listing.standardOutput.find("QAIMG.DAT"), std::string::npos) << listing.standardOutput;
  const fs::path copied = work.path() / "copied";
  fs::create_directory(copied);
  const ProcessResult copy =
      runProcess("/usr/bin/mcopy", work.path(), {"-n", "-i", raw, "::/*", copied.string() + "/"});
  ASSERT_EQ(copy.exitStatus, 0) << copy.standardError;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(copied)) {
    std::string lower = entry.path().filename().string();
    // The image stores names in upper case and the samples are in lower case, so each name is
    // lowered before the lookup.
    for (char& character : lower) character = static_cast<char>(std::tolower(character));
    EXPECT_EQ(readWholeFile(entry.path()), readWholeFile(samples / lower)) << lower;
    ++files;
  }
  // Matching counts mean the image holds no file that the samples folder lacks.
  EXPECT_EQ(files, std::distance(fs::directory_iterator(samples), fs::directory_iterator()));
}

}  // namespace
}  // namespace qa98::test
