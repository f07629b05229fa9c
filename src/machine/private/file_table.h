#pragma once
// Files of the machine's disk (a directory of the host) opened for raw, buffered byte reading, in a
// small fixed table of handles numbered as DOS numbers its first free ones.

#include <array>
#include <cstdio>
#include <filesystem>

namespace qa98::pc98 {

class FileTable {
 public:
  static constexpr int kSlots = 8;
  static constexpr int kFirstHandle = 5;  // 0..4 are DOS's standard devices

  explicit FileTable(std::filesystem::path disk) : disk_(std::move(disk)) {}
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;
  ~FileTable();

  // A file of the disk by its name alone; -1 when it cannot be opened (missing, unreadable,
  // not an ordinary file, a name with a path in it, table full). Never blocks: a FIFO or a
  // device is refused without being opened.
  int open(const char* name);
  // 0..255, or -1 at the end of the file, on a read error or for a handle not open.
  int readByte(int handle);
  void close(int handle);
  void closeAll();

 private:
  std::FILE* fileFor(int handle) const;
  std::filesystem::path disk_;
  std::array<std::FILE*, kSlots> files_{};
};

}  // namespace qa98::pc98
