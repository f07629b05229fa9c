// Any bytes as an HDI hard-disk image with its PC-98 partition table: the container and every disk
// or partition in it are read, each as a FAT volume, every folder listed and every file read whole.
// Nothing reads outside the bytes (the sanitizers watch), nothing loops, and what cannot be read is
// an UnknownDisk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "volumes/byte_source.h"
#include "volumes/disk_containers.h"
#include "volumes/disk_error.h"
#include "volumes/fat_file_system.h"
#include "volumes/file_system.h"

namespace {

using namespace qa98::volumes;

void readEverything(const FileSystem& files) {
  std::vector<FolderPath> pending{{}};
  for (int folders = 0; !pending.empty() && folders < 256; ++folders) {
    const FolderPath folder = pending.back();
    pending.pop_back();
    for (const FileEntry& entry : files.list(folder)) {
      if (!entry.isFolder) {
        if (readWholeFile(files, folder, entry, 1 << 20).size() != entry.size) std::abort();
      } else if (folder.size() < 8) {
        FolderPath inside = folder;
        inside.push_back(entry.name);
        pending.push_back(inside);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto source = memorySource(std::string(reinterpret_cast<const char*>(data), size));
  try {
    const auto container = readHdi(source);
    for (const DiskChoice& disk : container->disks) {
      if (!disk.device) continue;
      try {
        readEverything(*mountFat(disk.device));
      } catch (const UnknownDisk&) {
      }
    }
  } catch (const UnknownDisk&) {
  }
  return 0;
}
