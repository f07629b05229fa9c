#pragma once
// FAT12 and FAT16 as the PC-98's DOS wrote them: 256-, 512- or 1,024-byte sectors, the BPB in
// the boot sector, or, where a disk has none that can be used, the standard layout for its
// media byte (the first byte of the FAT) and the container's geometry, as the machine's DOS
// read such disks. Every chain of clusters and every folder is bounded: a chain that loops or
// leaves the volume, a folder that holds itself, a size past the end is an UnknownDisk.

#include <memory>

#include "volumes/block_device.h"
#include "volumes/file_system.h"

namespace qa98::volumes {

// Throws UnknownDisk when the disk holds no FAT file system this reader knows.
std::shared_ptr<const FileSystem> mountFat(std::shared_ptr<const BlockDevice> disk);

}  // namespace qa98::volumes
