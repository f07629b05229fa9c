// Broken disk images and archives: qa98 and qa98pack each say in one line what is wrong and
// end with status 2, at once, writing nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/disk_fixtures.h"
#include "support/headless_run.h"
#include "support/test_support.h"

namespace qa98::test {
namespace {

namespace fs = std::filesystem;

// The 2HD layout mformat makes: the boot sector, two FATs of two sectors, six of root folder.
constexpr std::size_t kFatOffset = 1024;
// Sectors are 1,024 bytes: the boot sector and four FAT sectors put the root at 5,120, and six
// root sectors put the data at 11,264.
constexpr std::size_t kRootOffset = 5 * 1024;
constexpr std::size_t kDataOffset = 11 * 1024;

// Walks the 32-byte entries in the 6 KB from folderOffset, looking for an 11-byte space-padded
// name. If none matches, it records a failure and returns folderOffset, so the case still builds a
// disk.
std::size_t entryOffset(const std::string& disk, std::size_t folderOffset, const char* fcbName) {
  for (std::size_t at = folderOffset; at < folderOffset + 6 * 1024; at += 32) {
    if (disk.compare(at, 11, fcbName) == 0) return at;
  }
  ADD_FAILURE() << "no entry " << fcbName;
  return folderOffset;
}

// Bytes 26 and 27 of an entry hold its first cluster, low byte first.
std::uint32_t firstCluster(const std::string& disk, std::size_t entry) {
  return static_cast<std::uint8_t>(disk[entry + 26]) | static_cast<std::uint8_t>(disk[entry + 27])
                                                           << 8;
}

// A FAT12 entry is 12 bits, so cluster n starts at byte n + n/2 of the first FAT: an even cluster
// takes the low 12 bits of the two bytes there, an odd one the high 12. For cluster 5 that is byte
// 1,031; 5 is odd, so the value goes above the kept low nibble. Only the first FAT is changed.
void setFat12(std::string& disk, std::uint32_t cluster, std::uint32_t value) {
  const std::size_t at = kFatOffset + cluster + cluster / 2;
  std::uint32_t pair = static_cast<std::uint8_t>(disk[at]) | static_cast<std::uint8_t>(disk[at + 1])
                                                                 << 8;
  pair = (cluster & 1) != 0 ? (pair & 0x000F) | (value << 4) : (pair & 0xF000) | value;
  disk[at] = static_cast<char>(pair & 0xFF);
  disk[at + 1] = static_cast<char>(pair >> 8);
}

std::string samplesFloppy() {
  return mtoolsFloppy(QA98_SAMPLES_DIR, "");
}

// One broken input: make builds its bytes, and reason is a phrase that the single error line must
// contain.
struct BrokenCase {
  const char* name;  // the file's name: its extension says the container
  std::function<std::string()> make;
  const char* reason;  // part of the line qa98 prints
};

std::ostream& operator<<(std::ostream& out, const BrokenCase& broken) {
  return out << broken.name;
}

std::vector<BrokenCase> brokenCases() {
  return {
      {"chain-loops.hdm",
       [] {
         std::string disk = samplesFloppy();
         const std::uint32_t first =
             firstCluster(disk, entryOffset(disk, kRootOffset, "QAIMG   DAT"));
         // The cluster after the first is pointed back at the first, so a file laid out in
         // consecutive clusters loops.
         setFat12(disk, first + 1, first);
         return disk;
       },
       "loop"},
      {"chain-leaves.hdm",
       [] {
         std::string disk = samplesFloppy();
         // The first cluster of QATXT.1 is pointed at cluster 0xF00, which the expected reason
         // says lies outside the volume.
         setFat12(disk, firstCluster(disk, entryOffset(disk, kRootOffset, "QATXT   1  ")), 0xF00);
         return disk;
       },
       "leave the volume"},
      {"size-past-volume.hdm",
       [] {
         std::string disk = samplesFloppy();
         const std::size_t entry = entryOffset(disk, kRootOffset, "QATXT   2  ");
         // Bytes 28 to 31 hold the size, low byte first: 0x0FFFFFFF bytes, far more than the
         // floppy holds.
         disk.replace(entry + 28, 4, "\xff\xff\xff\x0f", 4);
         return disk;
       },
       "more than"},
      {"folder-holds-itself.hdm",
       [] {
         TemporaryDirectory empty;
         // A floppy holding only folder QA, which holds folder LOOP. Folder entries lie at
         // kDataOffset plus 1,024 bytes for each cluster past cluster 2, and LOOP's first cluster
         // is set to QA's.
         std::string disk = mtoolsFloppy(empty.path(), "QA/LOOP");
         const std::uint32_t qa = firstCluster(disk, entryOffset(disk, kRootOffset, "QA         "));
         const std::size_t loop = entryOffset(disk, kDataOffset + (qa - 2) * 1024, "LOOP       ");
         disk[loop + 26] = static_cast<char>(qa & 0xFF);
         disk[loop + 27] = static_cast<char>(qa >> 8);
         return disk;
       },
       "holds itself"},
      {"no-bpb-odd-media.hdm",
       [] {
         std::string disk = samplesFloppy();
         // Bytes 11 to 35, the BPB, are cleared, and the FAT's first byte, the media descriptor,
         // is set to 0x12.
         std::fill(disk.begin() + 11, disk.begin() + 36, '\0');
         disk[kFatOffset] = 0x12;
         return disk;
       },
       "no usable BPB"},
      {"track-past-end.d88",
       [] {
         std::string disk = asD88(samplesFloppy());
         // The D88 track table begins at 0x20 with 4-byte offsets; the offset of track 5 is set to
         // 0x7F000000, past the end.
         disk.replace(0x20 + 4 * 5, 4, "\x00\x00\x00\x7f", 4);
         return disk;
       },
       "track 5"},
      {"disk-size-past-file.d88",
       [] {
         std::string disk = asD88(samplesFloppy());
         // 0x1C holds the D88 disk size, which is set far past the file's length.
         disk.replace(0x1C, 4, "\x00\x00\x00\x7f", 4);
         return disk;
       },
       "past the end"},
      {"sector-size-code.d88",
       [] {
         std::string disk = asD88(samplesFloppy());
         // 0x2B0 is where the D88 header ends; byte 3 of the sector header there, the size code,
         // is set to 7.
         disk[0x2B0 + 3] = 7;
         return disk;
       },
       "size code 7"},
      {"geometry-mismatch.fdi",
       [] {
         std::string disk = asFdi(samplesFloppy());
         disk[20] = 9;
         return disk;
       },
       "do not match"},
      {"cut-short.hdi",
       [] {
         std::string disk = asHdi({samplesFloppy()});
         // The last 4,096 bytes are cut off, leaving fewer than the image should hold.
         disk.resize(disk.size() - 4096);
         return disk;
       },
       "fewer bytes"},
      {"partition-outside.hdi",
       [] {
         std::string disk = asHdi({samplesFloppy()});
         disk.replace(4096 + 512 + 10, 2, "\x60\xea", 2);
         return disk;
       },
       "no DOS partition"},
      {"cut-short.zip",
       [] {
         std::string archive = zipArchive(QA98_SAMPLES_DIR, "QA");
         // Halving the archive drops the central directory at its end.
         archive.resize(archive.size() / 2);
         return archive;
       },
       "not a disk this reader knows"},
      {"entry-over-a-mebibyte.zip",
       [] {
         TemporaryDirectory files;
         // 2 << 20 is 2 MiB of x, twice the entry limit.
         writeWholeFile(files.path() / "qatxt.1", std::string(2 << 20, 'x'));
         return zipArchive(files.path(), "");
       },
       "more than 1 MiB"},
      {"crc-fails.lzh",
       [] {
         std::string archive = lzhStoredArchive(QA98_SAMPLES_DIR, "QA");
         // One byte is flipped with 0x55, so the stored entry no longer unpacks.
         archive[200] = static_cast<char>(archive[200] ^ 0x55);
         return archive;
       },
       "does not unpack"},
      {"cut-short.lzh",
       [] {
         std::string archive = lzhStoredArchive(QA98_SAMPLES_DIR, "QA");
         archive.resize(archive.size() - 300);
         return archive;
       },
       "not a disk this reader knows"},
      {"no-disk.img", [] { return std::string("hello\n"); }, "neither a disk image"},
  };
}

class BrokenDisks : public testing::TestWithParam<BrokenCase> {
 protected:
  void SetUp() override {
    // The cases build their disks with mtools and zip, so without them the suite is skipped.
    if (!haveDiskTools()) GTEST_SKIP() << "mtools and zip are not installed";
  }
};

// Expects status 2 without a timeout, exactly one newline on standard error, the shared phrase and
// the case's own reason.
void expectOneLine(const ProcessResult& result, const std::string& reason) {
  EXPECT_EQ(result.exitStatus, 2) << result.standardError;
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(std::count(result.standardError.begin(), result.standardError.end(), '\n'), 1)
      << result.standardError;
  EXPECT_NE(result.standardError.find("not a disk this reader knows"), std::string::npos)
      << result.standardError;
  EXPECT_NE(result.standardError.find(reason), std::string::npos) << result.standardError;
}

TEST_P(BrokenDisks, GetOneLineAndStatusTwoAndNothingIsWritten) {
  const BrokenCase& broken = GetParam();
  TemporaryDirectory work;
  const fs::path image = work.path() / broken.name;
  writeWholeFile(image, broken.make());
  const fs::path snapshots = work.path() / "snapshots";
  const fs::path extracted = work.path() / "extracted";

  // qa98 gets the broken image as its folder; its snapshots would go to snapshots/.
  expectOneLine(runQa98(work.path(), {"--host=headless", "--dir=" + image.string(),
                                      "--snapshot-dir=" + snapshots.string()}),
                broken.reason);
  const auto pack = [&](const std::vector<std::string>& arguments) {
    return runProcess(QA98PACK_BINARY, work.path(), arguments);
  };
  expectOneLine(pack({"list", image.string()}), broken.reason);
  expectOneLine(pack({"check", image.string()}), broken.reason);
  expectOneLine(pack({"extract", image.string(), "-o", extracted.string()}), broken.reason);
  // Neither qa98 nor extract created its output folder.
  EXPECT_FALSE(fs::exists(snapshots));
  EXPECT_FALSE(fs::exists(extracted));
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenDisks, testing::ValuesIn(brokenCases()),
                         [](const auto& info) {
                           // Test names take only letters, digits and underscores, so
                           // chain-loops.hdm becomes chain_loops_hdm.
                           std::string name = info.param.name;
                           for (char& character : name) {
                             if (!std::isalnum(static_cast<unsigned char>(character)))
                               character = '_';
                           }
                           return name;
                         });

TEST(ArchiveNames, ThatReachOutsideAreSkippedAndCounted) {
  const std::string image = readWholeFile(fs::path(QA98_SAMPLES_DIR) / "qaimg.dat");
  const std::string text = readWholeFile(fs::path(QA98_SAMPLES_DIR) / "qatxt.1");
  TemporaryDirectory work;
  const fs::path archive = work.path() / "names.lzh";
  // Four names leave the archive's own tree: a parent step, a root, a drive letter and a climb
  // through SETS. Only the two under SETS are kept.
  writeWholeFile(archive, lzhStoredEntries({{"..\\qatxt.2", text},
                                            {"\\qatxt.3", text},
                                            {"C:qatxt.4", text},
                                            {"SETS\\..\\..\\qatxt.5", text},
                                            {"SETS\\qaimg.dat", image},
                                            {"SETS\\qatxt.1", text}}));
  const ProcessResult listed = runProcess(QA98PACK_BINARY, work.path(), {"list", archive.string()});
  ASSERT_EQ(listed.exitStatus, 0) << listed.standardError;
  EXPECT_NE(listed.standardOutput.find("4 entries skipped"), std::string::npos)
      << listed.standardOutput;
  const fs::path extracted = work.path() / "out";
  const ProcessResult extract = runProcess(QA98PACK_BINARY, work.path(),
                                           {"extract", archive.string(), "-o", extracted.string()});
  ASSERT_EQ(extract.exitStatus, 0) << extract.standardError;
  // The extract folder holds two entries, and nothing appeared beside the archive.
  EXPECT_EQ(std::distance(fs::directory_iterator(extracted), fs::directory_iterator()), 2);
  EXPECT_FALSE(fs::exists(work.path() / "qatxt.2"));
}

}  // namespace
}  // namespace qa98::test
