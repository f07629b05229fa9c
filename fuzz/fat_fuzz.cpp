// Any bytes as a FAT volume on a 2HD floppy's geometry: the BPB, or the media byte where there
// is no usable BPB, every folder listed and every file read whole. Chains that loop or leave
// the volume, folders that hold themselves and sizes past the end are UnknownDisk, never a
// hang or a read outside the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "volumes/block_device.h"
#include "volumes/byte_source.h"
#include "volumes/disk_contents.h"
#include "volumes/disk_error.h"
#include "volumes/fat_file_system.h"
#include "volumes/folder_volume.h"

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
    const auto disk = std::make_shared<SourceRange>(source, 0, size, DiskGeometry{77, 2, 8, 1024});
    const auto files = mountFat(disk);
    readEverything(*files);
    findSetFolders(*files);
    // The machine's view of the root: a broken folder lists nothing, a broken file opens as
    // nothing or ends early.
    FolderVolume volume(files, {});
    for (const auto& entry : volume.listFiles()) {
      if (auto file = volume.openFile(entry.name)) {
        std::uint8_t buffer[512];
        while (file->read(buffer) > 0) {
        }
      }
    }
  } catch (const UnknownDisk&) {
  }
  return 0;
}
