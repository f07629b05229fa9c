#pragma once
// The machine's disk: the one directory that its DOS file search lists and its raw file reads
// open, as the app gives it (a directory of the host, a folder of a disk image or of an
// archive). The machine calls it; it never says where the bytes come from.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qa98::pc98 {

// A file of the directory as the file search shows it.
struct VolumeEntry {
  std::string name;  // its 8.3 name, as the disk holds it (Shift-JIS bytes)
  std::uint64_t size = 0;
  std::uint16_t dosTime = 0;  // hours << 11 | minutes << 5 | seconds / 2
  std::uint16_t dosDate = 0;  // (year - 1980) << 9 | month << 5 | day
};

// An open file, read from its start to its end.
class VolumeFile {
 public:
  virtual ~VolumeFile() = default;
  // Up to `bytes.size()` bytes from where the last read ended; how many were read, 0 at the
  // end of the file or on a read error. Never blocks for longer than the disk takes.
  virtual std::size_t read(std::span<std::uint8_t> bytes) = 0;
};

class Volume {
 public:
  virtual ~Volume() = default;
  // The ordinary files of the directory (no folders, no hidden or system files), in the
  // disk's own order. Called at every findFirst.
  virtual std::vector<VolumeEntry> listFiles() = 0;
  // A file of the directory by its name alone (the caller has refused names with a path); null
  // when there is none by that name or it cannot be opened.
  virtual std::unique_ptr<VolumeFile> openFile(std::string_view name) = 0;
};

}  // namespace qa98::pc98
