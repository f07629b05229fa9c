/*
 * Builds the raw sectors of a 1.2 MB PC-98 2HD floppy with a FAT12 file system, then wraps them
 * for emulators. makeFloppy2hd first checks that the files fit. It then writes the boot sector and
 * BPB, lays each file in the clusters right after the previous file's, and fills in its root
 * entry. The FAT is built in its own buffer and copied into both FAT areas last. wrapAsD88 and
 * wrapAsFdi expect raw sectors kFloppy2hdBytes long.
 */
#include "qa98pack/floppy_image.h"

#include <algorithm>
#include <cstring>

namespace qa98::pack {

namespace {

constexpr std::uint32_t kSectorBytes = 1024;
constexpr std::uint32_t kTotalSectors = 1232;
constexpr std::uint32_t kFatSectors = 2;
constexpr std::uint32_t kRootEntries = 192;
// 192 entries of 32 bytes make 6,144 bytes, which is 6 sectors.
constexpr std::uint32_t kRootSectors = kRootEntries * 32 / kSectorBytes;
// The boot sector, two FATs of 2 sectors each, then the root: data starts at sector 1+4+6 = 11,
// where cluster 2 lives.
constexpr std::uint32_t kFirstDataSector = 1 + 2 * kFatSectors + kRootSectors;
// 1,232 - 11 = 1,221 one-sector clusters, numbered 2 to 1,222.
constexpr std::uint32_t kClusters = kTotalSectors - kFirstDataSector;
constexpr std::uint8_t kMedia = 0xFE;

void storeU16(std::string& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void storeU32(std::string& bytes, std::size_t at, std::uint32_t value) {
  storeU16(bytes, at, value & 0xFFFF);
  storeU16(bytes, at + 2, value >> 16);
}

void writeBootSector(std::string& disk) {
  // A jump over the BPB to a loop that waits: the disk holds no system to start.
  const unsigned char start[] = {0xEB, 0x3C, 0x90};
  std::memcpy(disk.data(), start, sizeof start);
  std::memcpy(disk.data() + 3, "QA98PACK", 8);
  storeU16(disk, 0x0B, kSectorBytes);
  disk[0x0D] = 1;           // sectors a cluster
  storeU16(disk, 0x0E, 1);  // reserved sectors: the boot sector
  disk[0x10] = 2;           // FATs
  storeU16(disk, 0x11, kRootEntries);
  storeU16(disk, 0x13, kTotalSectors);
  disk[0x15] = static_cast<char>(kMedia);
  storeU16(disk, 0x16, kFatSectors);
  storeU16(disk, 0x18, 8);  // sectors a track
  storeU16(disk, 0x1A, 2);  // heads
  disk[0x26] = 0x29;        // the extended BPB follows
  storeU32(disk, 0x27, 0x51A98000);
  std::memcpy(disk.data() + 0x2B, "NO NAME    FAT12   ", 19);
  disk[0x3E] = static_cast<char>(0xEB);  // jmp $
  disk[0x3F] = static_cast<char>(0xFE);
  disk[0x1FE] = 0x55;
  disk[0x1FF] = static_cast<char>(0xAA);
}

void setFat12(std::string& fat, std::uint32_t cluster, std::uint32_t value) {
  // Each FAT12 entry takes a byte and a half, so cluster n starts at byte n + n/2. For example,
  // odd cluster 3 starts at byte 4: it keeps that byte's low nibble and fills the upper 12 bits of
  // bytes 4–5. Even cluster 2 starts at byte 3: it fills the lower 12 bits of bytes 3–4 and keeps
  // byte 4's high nibble.
  const std::size_t at = cluster + cluster / 2;
  std::uint32_t pair = static_cast<std::uint8_t>(fat[at]) | static_cast<std::uint8_t>(fat[at + 1])
                                                                << 8;
  pair = (cluster & 1) != 0 ? (pair & 0x000F) | (value << 4) : (pair & 0xF000) | value;
  storeU16(fat, at, pair);
}

// "NAME.EXT" as the eleven characters of a directory entry, upper case.
std::string fcbName(const std::string& name) {
  std::string fcb(11, ' ');
  const std::size_t dot = name.find('.');
  const std::string base = name.substr(0, std::min<std::size_t>(dot, 8));
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1, 3);
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  for (std::size_t index = 0; index < base.size(); ++index) fcb[index] = upper(base[index]);
  for (std::size_t index = 0; index < extension.size(); ++index) {
    fcb[8 + index] = upper(extension[index]);
  }
  return fcb;
}

}  // namespace

std::optional<std::string> makeFloppy2hd(const std::vector<FloppyFile>& files,
                                         std::string& problem) {
  // Both limits are checked before any buffer is made, and problem carries the reason back to the
  // caller.
  if (files.size() > kRootEntries) {
    problem = std::to_string(files.size()) + " files: a 2HD floppy's root folder holds " +
              std::to_string(kRootEntries);
    return std::nullopt;
  }
  // Each file takes whole clusters: a 1,025-byte file needs 2, and an empty file needs none.
  std::uint64_t clustersNeeded = 0;
  for (const FloppyFile& file : files) {
    clustersNeeded += (file.bytes.size() + kSectorBytes - 1) / kSectorBytes;
  }
  if (clustersNeeded > kClusters) {
    problem = "the files need " + std::to_string(clustersNeeded * kSectorBytes) +
              " bytes; a 2HD floppy holds " + std::to_string(kClusters * kSectorBytes);
    return std::nullopt;
  }
  std::string disk(kFloppy2hdBytes, '\0');
  writeBootSector(disk);
  std::string fat(kFatSectors * kSectorBytes, '\0');
  // Entries 0 and 1 are reserved. Entry 0 holds the media byte as 0xFFE, and entry 1 holds the
  // end-of-chain value.
  setFat12(fat, 0, 0xF00 | kMedia);
  setFat12(fat, 1, 0xFFF);
  std::uint32_t nextCluster = 2;
  for (std::size_t index = 0; index < files.size(); ++index) {
    const FloppyFile& file = files[index];
    const std::uint32_t clusters =
        static_cast<std::uint32_t>((file.bytes.size() + kSectorBytes - 1) / kSectorBytes);
    // An empty file gets no cluster and start cluster 0 in its entry.
    const std::uint32_t first = clusters == 0 ? 0 : nextCluster;
    for (std::uint32_t cluster = 0; cluster < clusters; ++cluster) {
      const std::uint32_t number = first + cluster;
      // Each cluster points to the next one, and the file's last cluster is marked 0xFFF.
      setFat12(fat, number, cluster + 1 == clusters ? 0xFFF : number + 1);
      // Cluster 2 is the first data sector, so cluster n sits at sector kFirstDataSector + n - 2.
      const std::size_t offset = std::size_t{kFirstDataSector + number - 2} * kSectorBytes;
      // The last cluster copies only the file's remainder; the rest of that sector stays zero.
      const std::size_t count = std::min<std::size_t>(
          kSectorBytes, file.bytes.size() - std::size_t{cluster} * kSectorBytes);
      std::memcpy(disk.data() + offset, file.bytes.data() + std::size_t{cluster} * kSectorBytes,
                  count);
    }
    nextCluster += clusters;
    const std::size_t entry = std::size_t{1 + 2 * kFatSectors} * kSectorBytes + index * 32;
    std::memcpy(disk.data() + entry, fcbName(file.name).data(), 11);
    disk[entry + 11] = 0x20;  // archive
    storeU16(disk, entry + 22, file.dosTime);
    storeU16(disk, entry + 24, file.dosDate);
    storeU16(disk, entry + 26, first);
    storeU32(disk, entry + 28, static_cast<std::uint32_t>(file.bytes.size()));
  }
  // Both FAT areas, at sectors 1 and 3, get the same finished table.
  for (std::uint32_t copy = 0; copy < 2; ++copy) {
    std::memcpy(disk.data() + std::size_t{1 + copy * kFatSectors} * kSectorBytes, fat.data(),
                fat.size());
  }
  return disk;
}

// Lays out 154 tracks (cylinder*2 + head), each of 8 sectors made of a 16-byte header plus 1,024
// data bytes. The table at 0x20 holds each track's offset. Raw sectors run track by track, so
// sector s of track t is raw sector t*8 + s.
std::string wrapAsD88(const std::string& sectors, const std::string& diskName) {
  constexpr std::size_t kHeaderBytes = 0x2B0;
  constexpr int kTracks = 154;
  constexpr int kSectorsPerTrack = 8;
  constexpr std::size_t kTrackBytes = kSectorsPerTrack * (16 + kSectorBytes);
  std::string image(kHeaderBytes + kTracks * kTrackBytes, '\0');
  // The disk name is cut to 16 bytes; the rest of the header stays zero.
  std::memcpy(image.data(), diskName.data(), std::min<std::size_t>(diskName.size(), 16));
  image[0x1B] = 0x20;  // 2HD
  storeU32(image, 0x1C, static_cast<std::uint32_t>(image.size()));
  for (int track = 0; track < kTracks; ++track) {
    const std::size_t trackStart = kHeaderBytes + track * kTrackBytes;
    storeU32(image, 0x20 + 4 * track, static_cast<std::uint32_t>(trackStart));
    for (int sector = 0; sector < kSectorsPerTrack; ++sector) {
      const std::size_t header = trackStart + sector * (16 + kSectorBytes);
      // Cylinder, head, sector numbered from 1, and size code 3, meaning 128<<3 = 1,024 bytes.
      image[header] = static_cast<char>(track / 2);
      image[header + 1] = static_cast<char>(track % 2);
      image[header + 2] = static_cast<char>(sector + 1);
      image[header + 3] = 3;  // 1,024 bytes
      storeU16(image, header + 4, kSectorsPerTrack);
      storeU16(image, header + 14, kSectorBytes);
      std::memcpy(image.data() + header + 16,
                  sectors.data() +
                      (static_cast<std::size_t>(track) * kSectorsPerTrack + sector) * kSectorBytes,
                  kSectorBytes);
    }
  }
  return image;
}

// Puts a 4,096-byte header in front of the unchanged raw sectors. The header gives its own size,
// the data size, the sector size, 8 sectors a track, 2 heads and 77 cylinders.
std::string wrapAsFdi(const std::string& sectors) {
  constexpr std::uint32_t kHeaderBytes = 4096;
  std::string image(kHeaderBytes, '\0');
  storeU32(image, 4, 0x90);  // 2HD, 1.2 MB
  storeU32(image, 8, kHeaderBytes);
  storeU32(image, 12, static_cast<std::uint32_t>(sectors.size()));
  storeU32(image, 16, kSectorBytes);
  storeU32(image, 20, 8);
  storeU32(image, 24, 2);
  storeU32(image, 28, 77);
  return image + sectors;
}

}  // namespace qa98::pack
