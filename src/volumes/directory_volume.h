#pragma once
// A directory of the host as the machine's disk: its ordinary files with 8.3 names, in the
// order the directory gives them, read as they are. The process's own directory is never
// changed, and nothing is opened in a way that can block.

#include <filesystem>

#include "machine/volume.h"

namespace qa98::volumes {

class DirectoryVolume final : public pc98::Volume {
 public:
  explicit DirectoryVolume(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // Ordinary files, a symbolic link counting as what it points to; names as the host spells
  // them (a name that is no DOS name is left out).
  std::vector<pc98::VolumeEntry> listFiles() override;
  // The name as it is (names are case-sensitive here); a FIFO, a device or a folder is refused
  // without being opened.
  std::unique_ptr<pc98::VolumeFile> openFile(std::string_view name) override;

  const std::filesystem::path& directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
};

}  // namespace qa98::volumes
