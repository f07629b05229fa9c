#pragma once
// Files of the current directory opened for raw, buffered byte reading, in a small fixed
// table of handles numbered as DOS numbers its first free ones.

#include <array>
#include <cstdio>

namespace qa98::pc98 {

class FileTable {
 public:
  static constexpr int kSlots = 8;
  static constexpr int kFirstHandle = 5;  // 0..4 are DOS's standard devices

  FileTable() = default;
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;
  ~FileTable();

  // -1 when the file cannot be opened (missing, unreadable, not an ordinary file, table full).
  int open(const char* name);
  // 0..255, or -1 at the end of the file, on a read error or for a handle not open.
  int readByte(int handle);
  void close(int handle);
  void closeAll();

 private:
  std::FILE* fileFor(int handle) const;
  std::array<std::FILE*, kSlots> files_{};
};

}  // namespace qa98::pc98
