#pragma once
// One folder of a disk image or an archive as the machine's disk: its ordinary files in the
// disk's order, opened by name as DOS compares names (ASCII letters in either case).

#include <memory>

#include "volumes/file_system.h"

namespace qa98::volumes {

class FolderVolume final : public pc98::Volume {
 public:
  FolderVolume(std::shared_ptr<const FileSystem> files, FolderPath folder)
      : files_(std::move(files)), folder_(std::move(folder)) {}

  // A folder that cannot be read lists nothing.
  std::vector<pc98::VolumeEntry> listFiles() override;
  std::unique_ptr<pc98::VolumeFile> openFile(std::string_view name) override;

 private:
  std::shared_ptr<const FileSystem> files_;
  FolderPath folder_;
};

}  // namespace qa98::volumes
