#pragma once
// A tree of folders and files as a disk or an archive holds it, read only: what the machine's
// disk is made from (FolderVolume), what qa98pack lists and extracts. Names are kept as the
// disk holds them (Shift-JIS bytes); DOS compares them with ASCII letters in either case.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "machine/volume.h"

namespace qa98::volumes {

// Names from the root down; empty for the root.
using FolderPath = std::vector<std::string>;

struct FileEntry {
  std::string name;
  bool isFolder = false;
  bool isHidden = false;  // hidden or system: DOS's search for ordinary files passes it over
  std::uint64_t size = 0;
  std::uint16_t dosTime = 0;
  std::uint16_t dosDate = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The entries of a folder in the disk's order; throws UnknownDisk when the folder is missing
  // or broken.
  virtual std::vector<FileEntry> list(const FolderPath& folder) const = 0;
  // A file of the folder (an entry `list` gave) opened at its start; throws UnknownDisk when it
  // cannot be read whole.
  virtual std::unique_ptr<pc98::VolumeFile> open(const FolderPath& folder,
                                                 const FileEntry& file) const = 0;
  // How the disk was read where a user should know ("no usable BPB: ...").
  std::vector<std::string> notes;
};

// True when DOS takes the two names as one: ASCII letters match in either case, the second
// byte of a double-byte character only itself.
bool isSameDosName(std::string_view first, std::string_view second);

// The whole file, at most `maxBytes` of it; throws UnknownDisk when it is larger or broken.
std::string readWholeFile(const FileSystem& files, const FolderPath& folder, const FileEntry& file,
                          std::uint64_t maxBytes);

// A name for a user to read: UTF-8 from Shift-JIS, control bytes as '?'.
std::string shownName(std::string_view shiftJis);
// "/QA/SETS", each name as shownName gives it.
std::string shownFolder(const FolderPath& folder);

}  // namespace qa98::volumes
