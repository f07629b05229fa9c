/*
 * Builds disk images and archives that hold a directory's files for tests. Floppy images come from
 * the mtools programs and are wrapped as D88 or FDI by the pack code. Hard disk images are
 * assembled in memory from volume images behind a partition table and then wrapped with an HDI or
 * NHD header. ZIP archives come from the zip program, while LZH archives are written byte by byte
 * with stored entries. The external tools run from /usr/bin, which haveDiskTools checks first.
 */
#include "support/disk_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "qa98pack/floppy_image.h"
#include "support/headless_run.h"
#include "support/test_support.h"

namespace qa98::test {

namespace {

namespace fs = std::filesystem;

// Only regular files are taken, without descending into subfolders. They are sorted so that images
// and archives list them in a fixed order.
std::vector<fs::path> filesOf(const fs::path& directory) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// On failure, ASSERT_EQ inside a void helper returns from this helper only. The caller goes on,
// with the test already marked failed.
void run(const std::string& tool, const std::vector<std::string>& arguments) {
  const ProcessResult result = runProcess("/usr/bin/" + tool, fs::temp_directory_path(), arguments);
  ASSERT_EQ(result.exitStatus, 0) << tool << ": " << result.standardError;
}

// Values are stored little-endian: 0x1234 at `at` becomes 0x34 then 0x12. Bits above 16 are
// dropped.
void storeU16(std::string& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// The low half goes first, so 4096 becomes the bytes 00 10 00 00.
void storeU32(std::string& bytes, std::size_t at, std::uint32_t value) {
  storeU16(bytes, at, value & 0xFFFF);
  storeU16(bytes, at + 2, value >> 16);
}

constexpr std::uint32_t kHardSectorBytes = 512;
constexpr std::uint32_t kHeads = 8;
constexpr std::uint32_t kTrackSectors = 17;
// A cylinder holds 512 × 8 × 17 = 69632 bytes.
constexpr std::uint32_t kCylinderBytes = kHardSectorBytes * kHeads * kTrackSectors;

// The sectors of a hard disk: the IPL, the partition table, and each volume from a cylinder
// boundary on.
std::string hardDisk(const std::vector<std::string>& volumes, std::uint32_t& cylinders) {
  // Cylinder 0 stays zeroed apart from the table entries, so the first volume starts on cylinder
  // 1.
  std::string disk(kCylinderBytes, '\0');  // cylinder 0: the IPL and the table
  std::uint32_t cylinder = 1;
  for (std::size_t index = 0; index < volumes.size(); ++index) {
    // Volumes are rounded up to whole cylinders, so 100000 bytes need (100000 + 69631) / 69632 =
    // 2.
    const std::uint32_t used =
        static_cast<std::uint32_t>((volumes[index].size() + kCylinderBytes - 1) / kCylinderBytes);
    // Table entries are 32 bytes each, starting at the second sector. The start and end cylinders
    // go at offsets 10 and 14, and the name at offset 16.
    const std::size_t entry = kHardSectorBytes + index * 32;
    disk[entry] = static_cast<char>(0xA0);      // DOS, bootable
    disk[entry + 1] = static_cast<char>(0xA1);  // FAT, active
    storeU16(disk, entry + 10, cylinder);
    storeU16(disk, entry + 14, cylinder + used - 1);
    const std::string name = "MS-DOS " + std::to_string(index + 1);
    std::copy(name.begin(), name.end(), disk.begin() + static_cast<long>(entry) + 16);
    std::string piece = volumes[index];
    // The padding keeps the next volume on a cylinder boundary.
    piece.resize(std::size_t{used} * kCylinderBytes, '\0');
    disk += piece;
    cylinder += used;
  }
  // The count includes cylinder 0, so two one-cylinder volumes give 3.
  cylinders = cylinder;
  return disk;
}

}  // namespace

bool haveDiskTools() {
  // Only /usr/bin is checked, the same place that run() executes tools from.
  for (const char* tool : {"mformat", "mmd", "mcopy", "zip"}) {
    if (!fs::exists(fs::path("/usr/bin") / tool)) return false;
  }
  return true;
}

std::string mtoolsFloppy(const fs::path& directory, const std::string& folder) {
  TemporaryDirectory work;
  const std::string image = (work.path() / "disk.hdm").string();
  // 77 tracks, 2 heads and 8 sectors of 1024 bytes (size code 3) give 77 × 2 × 8 × 1024 = 1261568
  // bytes.
  run("mformat", {"-C", "-i", image,  "-t", "77", "-h", "2", "-s", "8",    "-S",
                  "3",  "-M", "1024", "-c", "1",  "-r", "6", "-m", "0xfe", "::"});
  std::string target = "::/";
  // Each level of a nested folder is made in turn. For "A/B" this makes ::/A, then ::/A/B, and the
  // files go to ::/A/B/.
  if (!folder.empty()) {
    std::string made = "::";
    std::size_t start = 0;
    while (start <= folder.size()) {
      const std::size_t slash = folder.find('/', start);
      made += "/" + folder.substr(start, slash - start);
      run("mmd", {"-i", image, made});
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    target = made + "/";
  }
  std::vector<std::string> arguments = {"-i", image};
  for (const fs::path& file : filesOf(directory)) arguments.push_back(file.string());
  arguments.push_back(target);
  // One mcopy call copies every file into the target.
  run("mcopy", arguments);
  return readWholeFile(image);
}

std::string asD88(const std::string& sectors) {
  return pack::wrapAsD88(sectors, "TEST");
}

std::string asFdi(const std::string& sectors) {
  return pack::wrapAsFdi(sectors);
}

std::string asHdi(const std::vector<std::string>& volumes) {
  std::uint32_t cylinders = 0;
  const std::string disk = hardDisk(volumes, cylinders);
  // The 4096-byte header records its own size at offset 8. It then holds the disk's byte count,
  // sector size, sectors per track, heads and cylinders, each as a 32-bit value.
  std::string header(4096, '\0');
  storeU32(header, 8, 4096);
  storeU32(header, 12, static_cast<std::uint32_t>(disk.size()));
  storeU32(header, 16, kHardSectorBytes);
  storeU32(header, 20, kTrackSectors);
  storeU32(header, 24, kHeads);
  storeU32(header, 28, cylinders);
  return header + disk;
}

std::string asNhd(const std::vector<std::string>& volumes) {
  std::uint32_t cylinders = 0;
  const std::string disk = hardDisk(volumes, cylinders);
  std::string header(512, '\0');
  // Length 15 keeps the terminating NUL in the signature, which constructing from the literal
  // alone would drop.
  const std::string signature("T98HDDIMAGE.R0\0", 15);
  std::copy(signature.begin(), signature.end(), header.begin());
  // The header size comes first, then the cylinder count as a 32-bit value, then heads, sectors
  // per track and sector size as 16-bit values.
  storeU32(header, 0x110, 512);
  storeU32(header, 0x114, cylinders);
  storeU16(header, 0x118, kHeads);
  storeU16(header, 0x11A, kTrackSectors);
  storeU16(header, 0x11C, kHardSectorBytes);
  return header + disk;
}

std::string zipArchive(const fs::path& directory, const std::string& folder) {
  TemporaryDirectory work;
  // Running zip from inside files/ makes the stored paths relative, either folder/name or just
  // name.
  const fs::path inside = folder.empty() ? work.path() / "files" : work.path() / "files" / folder;
  fs::create_directories(inside);
  for (const fs::path& file : filesOf(directory)) fs::copy_file(file, inside / file.filename());
  const std::string archive = (work.path() / "set.zip").string();
  const ProcessResult result =
      runProcess("/usr/bin/zip", work.path() / "files", {"-q", "-r", "-X", archive, "."});
  // This uses EXPECT rather than ASSERT, so a failed zip still goes on to read the archive path.
  EXPECT_EQ(result.exitStatus, 0) << result.standardError;
  return readWholeFile(archive);
}

std::string lzhStoredArchive(const fs::path& directory, const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const fs::path& file : filesOf(directory)) {
    // Names take the folder with backslashes as separators, so folder "A/B" and file X give
    // "A\B\X".
    std::string name = folder.empty() ? "" : folder + "\\";
    for (char& character : name) character = character == '/' ? '\\' : character;
    entries.emplace_back(name + file.filename().string(), readWholeFile(file));
  }
  return lzhStoredEntries(entries);
}

std::string lzhStoredEntries(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string archive;
  for (const auto& [name, bytes] : entries) {
    // A level-0 header is 22 fixed bytes, then the name, then a 2-byte CRC. Byte 0 holds the
    // header size less 2, so a 5-byte name gives a 29-byte header with 27 in byte 0.
    std::string header(22 + name.size() + 2, '\0');
    header[0] = static_cast<char>(header.size() - 2);
    std::copy_n("-lh0-", 5, header.begin() + 2);
    // The compressed and original sizes are equal because this method stores the data unchanged.
    storeU32(header, 7, static_cast<std::uint32_t>(bytes.size()));
    storeU32(header, 11, static_cast<std::uint32_t>(bytes.size()));
    storeU32(header, 15, 0x5A8D6000);  // 2025-04-13 12:00
    header[19] = 0x20;
    header[20] = 0;  // level 0
    header[21] = static_cast<char>(name.size());
    std::copy(name.begin(), name.end(), header.begin() + 22);
    // The CRC-16 is computed over the data with the reflected polynomial 0xA001, starting from 0.
    std::uint16_t crc = 0;
    for (char byte : bytes) {
      crc ^= static_cast<std::uint8_t>(byte);
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    storeU16(header, 22 + name.size(), crc);
    // Byte 1 holds the low 8 bits of the sum of the header bytes from offset 2 onward. It is
    // computed only after the CRC is in place.
    unsigned sum = 0;
    for (std::size_t index = 2; index < header.size(); ++index) {
      sum += static_cast<std::uint8_t>(header[index]);
    }
    header[1] = static_cast<char>(sum & 0xFF);
    archive += header + bytes;
  }
  // A zero byte, placed where the next header's size would be, ends the archive.
  return archive + std::string(1, '\0');
}

}  // namespace qa98::test
