#pragma once
// Files of the machine's disk (the volume it was given) opened for raw, buffered byte reading,
// in a small fixed table of handles numbered as DOS numbers its first free ones.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "machine/volume.h"

namespace qa98::pc98 {

class FileTable {
 public:
  static constexpr int kSlots = 8;
  static constexpr int kFirstHandle = 5;  // 0..4 are DOS's standard devices

  explicit FileTable(Volume& disk) : disk_(disk) {}
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // A file of the disk by its name alone; -1 when it cannot be opened (missing, unreadable,
  // not an ordinary file, a name with a path in it, table full). Never blocks: a FIFO or a
  // device is refused without being opened.
  int open(const char* name);
  // 0..255, or -1 at the end of the file, on a read error or for a handle not open.
  int readByte(int handle);
  void close(int handle);
  void closeAll();

 private:
  static constexpr std::size_t kBufferBytes = 4096;
  struct OpenFile {
    std::unique_ptr<VolumeFile> file;
    std::vector<std::uint8_t> buffer;  // kBufferBytes, of which [next, filled) are unread
    std::size_t next = 0;
    std::size_t filled = 0;
  };

  OpenFile* slotFor(int handle);
  Volume& disk_;
  std::array<OpenFile, kSlots> slots_{};
};

}  // namespace qa98::pc98
