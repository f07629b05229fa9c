// What the readers make of the less common disks: LZH methods and header levels, a boot sector
// without a BPB, 256- and 512-byte sectors, a D88 with several disks and sectors out of order,
// partitions, and how qa98 finds or is told the folder of the sets.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/disk_fixtures.h"
#include "support/headless_run.h"
#include "support/test_support.h"
#include "volumes/byte_source.h"
#include "volumes/disk_contents.h"
#include "volumes/disk_error.h"

namespace qa98::test {
namespace {

namespace fs = std::filesystem;

// QA98_TEST_DATA_DIR comes from the build, so the fixtures are found wherever the tests run.
const fs::path kLzhFixtures = fs::path(QA98_TEST_DATA_DIR) / "lzh";

volumes::DiskContents contentsOf(const std::string& bytes, const char* name, int disk = 0) {
  return volumes::readDiskContents(volumes::memorySource(bytes), name, disk);
}

// Names are matched with isSameDosName, so "qatxt.1" finds the file whatever case the disk stores
// it in. Reads are given 1 << 20 = 1048576 as their limit.
std::string fileOf(const volumes::DiskContents& contents, const volumes::FolderPath& folder,
                   const std::string& name) {
  for (const volumes::FileEntry& entry : contents.files->list(folder)) {
    if (volumes::isSameDosName(entry.name, name)) {
      return volumes::readWholeFile(*contents.files, folder, entry, 1 << 20);
    }
  }
  // A miss records a failure that does not stop the test and returns an empty string, so the
  // caller's comparison fails as well and names the file.
  ADD_FAILURE() << "no " << name << " in " << volumes::shownFolder(folder);
  return {};
}

// Every test that builds disks with the external tools skips when they are absent. The LZH test
// uses only prebuilt fixtures, so it is a plain TEST outside this fixture.
class DiskReaders : public testing::Test {
 protected:
  void SetUp() override {
    if (!haveDiskTools()) GTEST_SKIP() << "mtools and zip are not installed";
  }
};

TEST(LzhArchives, EveryMethodAndHeaderLevelUnpacksToTheBytesAndTheShiftJisFolder) {
  for (const char* name : {"set-lh5.lzh", "set-lh6.lzh", "set-lh7.lzh"}) {
    SCOPED_TRACE(name);
    const volumes::DiskContents contents = contentsOf(readWholeFile(kLzhFixtures / name), name);
    // 表 ends in the byte 0x5C, which a level 0 header also parts its folders with.
    const auto folder = volumes::findFolder(*contents.files, "/sets/表");
    ASSERT_TRUE(folder.has_value());
    // The second part of the path holds the folder's two Shift-JIS bytes as one name, so its
    // trailing 0x5C was not taken as a separator.
    EXPECT_EQ(*folder, (volumes::FolderPath{"SETS", "\x95\x5c"}));
    // The search for set folders must find this folder and nothing else.
    EXPECT_EQ(volumes::findSetFolders(*contents.files), std::vector<volumes::FolderPath>{*folder});
    for (const char* file : {"qaimg.dat", "qatxt.1"}) {
      EXPECT_EQ(fileOf(contents, *folder, file), readWholeFile(kLzhFixtures / file)) << file;
    }
  }
}

TEST_F(DiskReaders, ABootSectorWithoutABpbIsReadByItsMediaByteAndSaysSo) {
  std::string disk = mtoolsFloppy(QA98_SAMPLES_DIR, "");
  // Bytes 11 to 35 hold the FAT BPB fields from bytes per sector through the end of the extended
  // fields. Zeroing them leaves the reader only the media byte to go by.
  std::fill(disk.begin() + 11, disk.begin() + 36, '\0');
  const volumes::DiskContents contents = contentsOf(disk, "nobpb.hdm");
  EXPECT_EQ(fileOf(contents, {}, "qatxt.1"), readWholeFile(fs::path(QA98_SAMPLES_DIR) / "qatxt.1"));
  // Two notes are expected, and the second one must say that the fallback was used.
  ASSERT_EQ(contents.notes.size(), 2u);
  EXPECT_NE(contents.notes[1].find("no usable BPB: read by media byte 0xFE"), std::string::npos);
}

// The same volume with its BPB in sectors of 256 bytes: every region at the same byte.
std::string withSectorsOf256Bytes(std::string volume) {
  const auto u16 = [&](std::size_t at) {
    return static_cast<std::uint8_t>(volume[at]) | static_cast<std::uint8_t>(volume[at + 1]) << 8;
  };
  const auto set16 = [&](std::size_t at, int value) {
    volume[at] = static_cast<char>(value & 0xFF);
    volume[at + 1] = static_cast<char>(value >> 8);
  };
  const int factor = u16(0x0B) / 256;
  set16(0x0B, 256);
  volume[0x0D] = static_cast<char>(volume[0x0D] * factor);
  for (std::size_t field : {0x0E, 0x13, 0x16}) set16(field, u16(field) * factor);
  return volume;
}

TEST_F(DiskReaders, SectorsOf256And512BytesAreRead) {
  TemporaryDirectory work;
  const std::string sectors512 = (work.path() / "f144.img").string();
  // mformat -C creates the image file and -f 1440 gives the standard 1.44 MB layout with 512-byte
  // sectors.
  ASSERT_EQ(
      runProcess("/usr/bin/mformat", work.path(), {"-C", "-i", sectors512, "-f", "1440", "::"})
          .exitStatus,
      0);
  std::vector<std::string> arguments = {"-i", sectors512};
  for (const auto& entry : fs::directory_iterator(QA98_SAMPLES_DIR)) {
    arguments.push_back(entry.path().string());
  }
  arguments.push_back("::/");
  ASSERT_EQ(runProcess("/usr/bin/mcopy", work.path(), arguments).exitStatus, 0);

  const volumes::DiskContents floppy = contentsOf(readWholeFile(sectors512), "f144.img");
  EXPECT_EQ(floppy.kind, "raw 1.44 MB floppy image");
  EXPECT_EQ(floppy.notes.front(), "FAT12, 512-byte sectors");
  const volumes::DiskContents hard =
      contentsOf(asHdi({withSectorsOf256Bytes(mtoolsFloppy(QA98_SAMPLES_DIR, ""))}), "s.hdi");
  EXPECT_EQ(hard.notes.front(), "FAT12, 256-byte sectors");
  for (const volumes::DiskContents* contents : {&floppy, &hard}) {
    EXPECT_EQ(fileOf(*contents, {}, "qaimg.dat"),
              readWholeFile(fs::path(QA98_SAMPLES_DIR) / "qaimg.dat"));
  }
}

// Two disks in one D88, the sectors of each track of the second stored in reverse order.
std::string twoDiskD88(const std::string& first, const std::string& second) {
  std::string reversed = asD88(second);
  constexpr std::size_t kSectorBytes = 16 + 1024;
  for (std::size_t track = 0; track < 154; ++track) {
    const std::size_t start = 0x2B0 + track * 8 * kSectorBytes;
    // The track is copied first because replace overwrites the bytes that later slots still need
    // to read from.
    std::string sectors = reversed.substr(start, 8 * kSectorBytes);
    for (std::size_t index = 0; index < 8; ++index) {
      reversed.replace(start + index * kSectorBytes, kSectorBytes,
                       sectors.substr((7 - index) * kSectorBytes, kSectorBytes));
    }
  }
  // The two D88 images are simply joined end to end; the reader must find the second disk after
  // the first.
  return asD88(first) + reversed;
}

// Disk numbers start at 1: --disk=2 is the disk with the sets, and --disk=3 does not exist and
// exits with status 2.
TEST_F(DiskReaders, TheDiskOptionChoosesADiskOfAD88OrAPartitionOfAHardDisk) {
  TemporaryDirectory empty;
  const std::string blank = mtoolsFloppy(empty.path(), "");
  const std::string sets = mtoolsFloppy(QA98_SAMPLES_DIR, "");
  TemporaryDirectory work;
  const fs::path d88 = work.path() / "two.d88";
  const fs::path hdi = work.path() / "two.hdi";
  writeWholeFile(d88, twoDiskD88(blank, sets));
  writeWholeFile(hdi, asHdi({blank, sets}));
  for (const fs::path& image : {d88, hdi}) {
    SCOPED_TRACE(image.filename());
    const HeadlessRun chosen(work.path(), "ret,esc,esc", {"--dir=" + image.string(), "--disk=2"});
    EXPECT_EQ(chosen.exitStatus(), 1) << chosen.standardError();
    EXPECT_GE(chosen.snapshotCount(), 2);
    // The first disk holds no set: the reader stops, and the line says what was searched.
    const HeadlessRun first(work.path(), "ret", {"--dir=" + image.string()});
    EXPECT_NE(first.standardError().find("(no qatxt.* file in " + image.string()),
              std::string::npos)
        << first.standardError();
    EXPECT_NE(first.standardError().find("every folder"), std::string::npos);
    const HeadlessRun third(work.path(), "ret", {"--dir=" + image.string(), "--disk=3"});
    EXPECT_EQ(third.exitStatus(), 2);
    EXPECT_NE(third.standardError().find("no "), std::string::npos) << third.standardError();
  }
}

// A ZIP archive with the same sample set in A and in B makes the reader refuse to pick one on its
// own.
TEST_F(DiskReaders, SeveralFoldersOfSetsAreNamedAndTheFolderOptionChoosesOne) {
  TemporaryDirectory work;
  TemporaryDirectory files;
  fs::create_directories(files.path() / "A");
  fs::create_directories(files.path() / "B");
  for (const char* folder : {"A", "B"}) {
    for (const auto& entry : fs::directory_iterator(QA98_SAMPLES_DIR)) {
      fs::copy_file(entry.path(), files.path() / folder / entry.path().filename());
    }
  }
  const fs::path archive = work.path() / "two.zip";
  const ProcessResult zipped =
      runProcess("/usr/bin/zip", files.path(), {"-q", "-r", archive.string(), "A", "B"});
  ASSERT_EQ(zipped.exitStatus, 0) << zipped.standardError;

  const HeadlessRun several(work.path(), "ret", {"--dir=" + archive.string()});
  EXPECT_EQ(several.exitStatus(), 2);
  EXPECT_NE(
      several.standardError().find("2 folders hold sets (/A, /B); choose one with --folder=/A"),
      std::string::npos)
      << several.standardError();
  // "--folder=b" without a leading slash and in lower case still chooses /B.
  const HeadlessRun chosen(work.path(), "ret,esc,esc", {"--dir=" + archive.string(), "--folder=b"});
  EXPECT_EQ(chosen.exitStatus(), 1) << chosen.standardError();
  EXPECT_GE(chosen.snapshotCount(), 2);
  const HeadlessRun missing(work.path(), "ret", {"--dir=" + archive.string(), "--folder=/C"});
  EXPECT_EQ(missing.exitStatus(), 2);
  EXPECT_NE(missing.standardError().find("its folders with sets: /A, /B"), std::string::npos)
      << missing.standardError();

  // A folder named in UTF-8 is found by its Shift-JIS name.
  const HeadlessRun japanese(
      work.path(), "ret,esc,esc",
      {"--dir=" + (kLzhFixtures / "set-lh5.lzh").string(), "--folder=/SETS/表"});
  EXPECT_EQ(japanese.exitStatus(), 1) << japanese.standardError();
  EXPECT_GE(japanese.snapshotCount(), 2);
}

}  // namespace
}  // namespace qa98::test
