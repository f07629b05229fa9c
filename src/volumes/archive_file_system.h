#pragma once
// An archive's files unpacked into memory once, within limits that no bomb passes: each entry
// at most 1 MiB, at most 10,000 entries, at most 64 MiB in all. An entry past a limit, or one
// that does not unpack, refuses the whole archive before any file is used. Names are kept as
// the archive holds them (Shift-JIS bytes), folders kept; a name that would reach outside the
// archive (a ".." part, a leading "/", a drive letter) is skipped and counted.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "volumes/byte_source.h"
#include "volumes/file_system.h"

namespace qa98::volumes {

inline constexpr std::uint64_t kMaxArchiveEntryBytes = 1 << 20;
inline constexpr std::uint64_t kMaxArchiveEntries = 10'000;
inline constexpr std::uint64_t kMaxArchiveBytes = 64 << 20;

class ArchiveFileSystem final : public FileSystem {
 public:
  explicit ArchiveFileSystem(std::string kind) : kind_(std::move(kind)) {}

  // An entry as the archive names it, its parts split already. Throws UnknownDisk past a
  // limit. A file whose name is refused or already taken is counted, not kept.
  void addFile(const std::vector<std::string>& parts, std::string bytes, std::uint16_t dosTime,
               std::uint16_t dosDate);
  void addFolder(const std::vector<std::string>& parts);
  // Counts an entry before its bytes are read: throws UnknownDisk at the 10,001st.
  void countEntry();
  // Counts bytes as they unpack: throws UnknownDisk when the entry or the whole passes a limit.
  void countBytes(std::uint64_t entryBytes, const std::string& shownEntry);
  void skipOther() { ++skippedOthers_; }

  std::vector<FileEntry> list(const FolderPath& folder) const override;
  std::unique_ptr<pc98::VolumeFile> open(const FolderPath& folder,
                                         const FileEntry& file) const override;

  const std::string& kind() const { return kind_; }
  int skippedNames() const { return skippedNames_; }
  int skippedOthers() const { return skippedOthers_; }
  // Refused name parts: "..", empty after a leading "/", a drive letter.
  static bool isRefusedName(const std::vector<std::string>& parts);

 private:
  struct Folder {
    std::vector<FileEntry> entries;
    std::map<std::string, std::string> bytes;  // by file name
  };
  Folder& folderAt(const FolderPath& path);

  std::string kind_;
  std::map<FolderPath, Folder> folders_{{FolderPath{}, Folder{}}};
  std::uint64_t entries_ = 0;
  std::uint64_t totalBytes_ = 0;
  int skippedNames_ = 0;
  int skippedOthers_ = 0;
};

// Splits an archive's path at '/' (and '\\' outside double-byte characters, where
// `backslashSeparates`), dropping empty and "." parts. A leading separator or drive letter
// shows as a first part of "/" or "X:".
std::vector<std::string> splitArchivePath(std::string_view path, bool backslashSeparates);

// The archives: ZIP and the other kinds libarchive reads, and LZH through liblhasa. Nothing
// when the bytes are no archive of a kind these read; throws UnknownDisk for a broken one.
std::shared_ptr<const ArchiveFileSystem> readZipOrOtherArchive(
    const std::shared_ptr<const ByteSource>& source);
std::shared_ptr<const ArchiveFileSystem> readLzhArchive(
    const std::shared_ptr<const ByteSource>& source);

// True when the start of the file says ZIP or LZH.
bool looksLikeZip(const ByteSource& source);
bool looksLikeLzh(const ByteSource& source);

}  // namespace qa98::volumes
