#pragma once
// What a file holds as a tree of folders: a disk image (its container, the disk or partition
// chosen, the FAT on it) or an archive, and the folders in it that hold a set of data files.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "volumes/byte_source.h"
#include "volumes/file_system.h"

namespace qa98::volumes {

struct DiskContents {
  std::string kind;                // "D88 floppy image", "LZH archive", ...
  std::vector<std::string> disks;  // a D88's disks or a hard disk's partitions; else one
  int chosenDisk = 0;              // index into `disks`
  std::shared_ptr<const FileSystem> files;
  std::vector<std::string> notes;  // how it was read ("no usable BPB: ..."), what was skipped
};

// The contents of an image or archive file. `disk` is 1-based (a D88's disk, a hard disk's
// partition; 0: the first disk, the first DOS partition). Throws UnknownDisk with the reason
// for a file that is no image or archive this reader knows, or a broken one.
DiskContents openDiskContents(const std::filesystem::path& path, int disk);
// The same from bytes already in hand (the fuzzers, the tests); `fileName` as the file's name.
DiskContents readDiskContents(const std::shared_ptr<const ByteSource>& source,
                              std::string_view fileName, int disk);

// The folders that hold qaimg.dat and at least one qatxt.* file (ordinary files, the names as
// DOS matches them), from the root down in the disk's order. Bounded in depth and count; throws
// UnknownDisk for a folder that cannot be read or that holds itself.
std::vector<FolderPath> findSetFolders(const FileSystem& files);

// The folder that a path in UTF-8 ("/QA/SETS", "QA/SETS") names, its parts matched against
// the Shift-JIS names as DOS matches them; nothing when there is none.
std::optional<FolderPath> findFolder(const FileSystem& files, std::string_view utf8Path);

// True for names the reader looks for: qaimg.dat and qatxt.* in either case.
bool isDataFileName(std::string_view name);

}  // namespace qa98::volumes
