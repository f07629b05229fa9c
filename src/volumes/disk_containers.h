#pragma once
// The containers that PC-98 disks are kept in, read from their headers: floppy images (D88 with
// one or several disks, FDI, raw 2HD, 1.44 MB, 640 KB and 720 KB) and hard-disk images (HDI,
// NHD) with the PC-98 partition table. Each gives its disks (a D88's floppies, a hard disk's
// partitions) as block devices; nothing is read but headers and tables.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "volumes/block_device.h"
#include "volumes/byte_source.h"

namespace qa98::volumes {

// One floppy of a D88, one partition of a hard disk, or the one disk of any other image.
struct DiskChoice {
  std::string description;                    // "disk 2 \"SETS\", 2HD", "partition 1 ..."
  std::shared_ptr<const BlockDevice> device;  // null for a partition that is not DOS's
};

struct DiskContainer {
  std::string kind;  // "D88 floppy image", "HDI hard-disk image", ...
  bool isHardDisk = false;
  std::vector<DiskChoice> disks;
};

// The container of the file named `fileName` (its extension tells raw images apart), or
// nothing when the bytes are no disk image this reader knows the kind of. Throws UnknownDisk
// when they are of a known kind but broken.
std::unique_ptr<DiskContainer> readDiskContainer(const std::shared_ptr<const ByteSource>& source,
                                                 std::string_view fileName);

// The parts of it, for the fuzzers and the tests.
std::unique_ptr<DiskContainer> readD88(const std::shared_ptr<const ByteSource>& source);
std::unique_ptr<DiskContainer> readFdi(const std::shared_ptr<const ByteSource>& source);
std::unique_ptr<DiskContainer> readHdi(const std::shared_ptr<const ByteSource>& source);
std::unique_ptr<DiskContainer> readNhd(const std::shared_ptr<const ByteSource>& source);
// A raw floppy image by its size, or nothing for a size of no standard format.
std::unique_ptr<DiskContainer> readRawFloppy(const std::shared_ptr<const ByteSource>& source);
// The partitions of a hard disk from its table in sector 1; a disk without a table is one
// disk as a whole.
std::vector<DiskChoice> readPartitions(const std::shared_ptr<const BlockDevice>& disk);

}  // namespace qa98::volumes
