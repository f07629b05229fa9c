/*
 * Adapts one folder of a FileSystem to the machine's Volume: each call lists the folder again, and
 * any UnknownDisk becomes an empty list or a null file.
 */
#include "volumes/folder_volume.h"

#include "volumes/disk_error.h"

namespace qa98::volumes {

std::vector<pc98::VolumeEntry> FolderVolume::listFiles() {
  std::vector<pc98::VolumeEntry> files;
  try {
    for (const FileEntry& entry : files_->list(folder_)) {
      if (entry.isFolder || entry.isHidden) continue;
      files.push_back({entry.name, entry.size, entry.dosTime, entry.dosDate});
    }
  } catch (const UnknownDisk&) {
    files.clear();
  }
  return files;
}

std::unique_ptr<pc98::VolumeFile> FolderVolume::openFile(std::string_view name) {
  try {
    for (const FileEntry& entry : files_->list(folder_)) {
      // Hidden and system files are left out of listFiles but can still be opened by name here.
      if (entry.isFolder || !isSameDosName(entry.name, name)) continue;
      return files_->open(folder_, entry);
    }
  } catch (const UnknownDisk&) {
  }
  return nullptr;
}

}  // namespace qa98::volumes
