#include "app/machine_disk.h"

#include <filesystem>
#include <system_error>

#include "formats/data_directory.h"
#include "volumes/directory_volume.h"
#include "volumes/disk_contents.h"
#include "volumes/disk_error.h"
#include "volumes/folder_volume.h"

namespace qa98::app {

namespace {

// No data file comes near this; a larger one is no data file of a set.
constexpr std::uint64_t kMaxDataFileBytes = 16 << 20;

std::string listed(const std::vector<volumes::FolderPath>& folders) {
  std::string text;
  for (const volumes::FolderPath& folder : folders) {
    text += (text.empty() ? "" : ", ") + volumes::shownFolder(folder);
  }
  return text;
}

// Every data file of the folder read once, so that a broken chain or a file that does not
// unpack stops qa98 here, with its reason, and not half way through a set.
// As many text files as the reader lists, in the disk's order.
void readDataFiles(const volumes::FileSystem& files, const volumes::FolderPath& folder,
                   bool& hasImageFile) {
  int textFiles = 0;
  for (const volumes::FileEntry& entry : files.list(folder)) {
    if (entry.isFolder || entry.isHidden || !volumes::isDataFileName(entry.name)) continue;
    const bool isImageFile = volumes::isSameDosName(entry.name, kImageFileName);
    if (!isImageFile && ++textFiles > kMaxTextDataFiles) continue;
    volumes::readWholeFile(files, folder, entry, kMaxDataFileBytes);
    hasImageFile |= isImageFile;
  }
}

}  // namespace

MachineDisk openMachineDisk(const std::string& directory, const std::string& folder, int disk,
                            std::string& error) {
  MachineDisk result;
  const std::filesystem::path path = directory.empty() ? "." : directory;
  const std::string option = "--dir=" + (directory.empty() ? std::string(".") : directory);
  std::error_code status;
  if (std::filesystem::is_directory(path, status)) {
    if (disk != 0) {
      error = "--disk=" + std::to_string(disk) + ": " + option +
              " is a directory; --disk chooses a disk of an image";
      return result;
    }
    // The folder lies inside the directory, whether or not it begins with a '/'.
    const std::filesystem::path chosen =
        folder.empty() ? path : path / std::filesystem::path(folder).relative_path();
    if (!std::filesystem::is_directory(chosen, status)) {
      error = "--folder=" + folder + ": no such folder in " + path.string();
      return result;
    }
    result.volume = std::make_unique<volumes::DirectoryVolume>(chosen);
    return result;
  }
  if (!std::filesystem::exists(path, status)) {
    error = option + ": no such directory, disk image or archive";
    return result;
  }
  try {
    volumes::DiskContents contents = volumes::openDiskContents(path, disk);
    volumes::FolderPath chosen;
    std::string searched;
    if (!folder.empty()) {
      const std::optional<volumes::FolderPath> found = volumes::findFolder(*contents.files, folder);
      if (!found) {
        const std::vector<volumes::FolderPath> sets = volumes::findSetFolders(*contents.files);
        error = "--folder=" + folder + ": no such folder in " + path.string() +
                (sets.empty() ? std::string(" (it holds no set)")
                              : " (its folders with sets: " + listed(sets) + ")");
        return result;
      }
      chosen = *found;
      searched = "folder " + volumes::shownFolder(chosen);
    } else {
      const std::vector<volumes::FolderPath> sets = volumes::findSetFolders(*contents.files);
      if (sets.size() > 1) {
        error = option + ": " + std::to_string(sets.size()) + " folders hold sets (" +
                listed(sets) + "); choose one with --folder=" + volumes::shownFolder(sets[0]);
        return result;
      }
      if (sets.size() == 1) chosen = sets[0];
      searched = sets.empty() ? "every folder" : "folder " + volumes::shownFolder(chosen);
    }
    readDataFiles(*contents.files, chosen, result.hasImageFile);
    result.isImage = true;
    result.place = path.string() + " (" + contents.kind + ", " + searched + ")";
    result.volume = std::make_unique<volumes::FolderVolume>(contents.files, std::move(chosen));
  } catch (const volumes::UnknownDisk& unknown) {
    error = option + ": " + volumes::unknownDiskLine(unknown.what());
    result.volume.reset();
  }
  return result;
}

}  // namespace qa98::app
