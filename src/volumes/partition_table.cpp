// The PC-98 partition table: sector 1 of a hard disk holds 16 entries of 32 bytes, each with its
// system bytes, its first and last sector as cylinder, head and sector in the disk's geometry,
// and a name of 16 bytes. An entry whose bytes are all zero is unused.

#include <array>

#include "common/cp932.h"
#include "volumes/disk_containers.h"
#include "volumes/disk_error.h"

namespace qa98::volumes {

namespace {

constexpr int kEntries = 16;
constexpr std::size_t kEntryBytes = 32;
constexpr std::size_t kTableBytes = kEntries * kEntryBytes;

// The system bytes of DOS's partitions: the machine's DOS sets 0x20 or 0x21 in the first
// (0x80: bootable) and a FAT kind in the second (0x80: active).
bool isDosPartition(std::uint8_t mid, std::uint8_t sid) {
  const std::uint8_t system = mid & 0x7F;
  const std::uint8_t kind = sid & 0x7F;
  return system == 0x20 || system == 0x21 || kind == 0x01 || kind == 0x11 || kind == 0x21 ||
         kind == 0x31 || kind == 0x44 || kind == 0x61;
}

std::string shownName(std::span<const std::uint8_t> bytes) {
  std::string name;
  for (std::uint8_t byte : bytes) {
    if (byte == 0) break;
    name += static_cast<char>(byte < 0x20 || byte == 0x7F ? '?' : byte);
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return shiftJisToUtf8(name);
}

}  // namespace

std::vector<DiskChoice> readPartitions(const std::shared_ptr<const BlockDevice>& disk) {
  const DiskGeometry geometry = disk->geometry();
  std::array<std::uint8_t, kTableBytes> table{};
  if (disk->size() < geometry.sectorBytes + kTableBytes) {
    throw UnknownDisk("the hard disk is too small for a partition table");
  }
  disk->read(geometry.sectorBytes, table);
  const std::uint64_t trackSectors = geometry.sectorsPerTrack;
  const std::uint64_t cylinderSectors = trackSectors * geometry.heads;
  const std::uint64_t diskSectors = disk->size() / geometry.sectorBytes;

  std::vector<DiskChoice> choices;
  for (int index = 0; index < kEntries; ++index) {
    const std::span<const std::uint8_t> entry =
        std::span(table).subspan(index * kEntryBytes, kEntryBytes);
    bool used = false;
    for (std::uint8_t byte : entry) used |= byte != 0;
    if (!used) continue;
    const std::uint64_t start =
        loadU16(entry, 10) * cylinderSectors + entry[9] * trackSectors + entry[8];
    const std::uint16_t endCylinder = loadU16(entry, 14);
    // Most tables give the last cylinder alone, its head and sector left at zero.
    const std::uint64_t end =
        entry[12] == 0 && entry[13] == 0
            ? (endCylinder + std::uint64_t{1}) * cylinderSectors
            : endCylinder * cylinderSectors + entry[13] * trackSectors + entry[12] + 1;
    const int number = static_cast<int>(choices.size()) + 1;
    std::string description = "partition " + std::to_string(number);
    const std::string name = shownName(entry.subspan(16));
    if (!name.empty()) description += " \"" + name + "\"";
    if (start >= diskSectors || end <= start) {
      choices.push_back({description + ", outside the disk", nullptr});
      continue;
    }
    const std::uint64_t sectors = std::min(end, diskSectors) - start;
    description += ", " + std::to_string(sectors * geometry.sectorBytes / 1024) +
                   " KB from sector " + std::to_string(start);
    if (!isDosPartition(entry[0], entry[1])) {
      choices.push_back({description + ", not DOS's", nullptr});
      continue;
    }
    DiskGeometry partitionGeometry = geometry;
    choices.push_back({description, std::make_shared<DeviceRange>(
                                        disk, start * geometry.sectorBytes,
                                        sectors * geometry.sectorBytes, partitionGeometry)});
  }
  if (choices.empty()) choices.push_back({"the whole disk (no partition table)", disk});
  return choices;
}

}  // namespace qa98::volumes
