/*
 * Builds an archive's folder tree in memory and serves it through list and open. Readers call
 * countEntry before each entry, countBytes as its bytes unpack, then addFolder or addFile.
 * folders_ maps each folder path to its entries and its files' bytes, and the root is present from
 * construction. folderAt creates missing folders along a path and adds a folder entry to each
 * parent. Lookups accept folder names in either letter case, while a file's bytes are keyed by its
 * exact stored name.
 */
#include "volumes/archive_file_system.h"

#include <algorithm>
#include <cstring>

#include "common/shift_jis.h"
#include "volumes/disk_error.h"

namespace qa98::volumes {

namespace {

// Reads from the start onward over a view of one stored file, with no seeking.
class MemoryFile final : public pc98::VolumeFile {
 public:
  explicit MemoryFile(std::string_view bytes) : bytes_(bytes) {}
  std::size_t read(std::span<std::uint8_t> bytes) override {
    // Copies what is left, up to the span's size. Example: a 10-byte file at position 8 with a
    // 4-byte span copies 2 bytes, and the next read returns 0.
    const std::size_t count = std::min(bytes.size(), bytes_.size() - position_);
    if (count > 0) std::memcpy(bytes.data(), bytes_.data() + position_, count);
    position_ += count;
    return count;
  }

 private:
  std::string_view bytes_;  // the archive's copy, which outlives the file
  std::size_t position_ = 0;
};

// Only an ASCII letter followed by a colon counts, as in "C:" or "c:foo".
bool isDriveLetter(std::string_view part) {
  return part.size() >= 2 && part[1] == ':' &&
         ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

}  // namespace

// Example: "/a/./b" gives "/", "a", "b"; "C:\x\y" with backslashSeparates gives "C:", "x", "y".
std::vector<std::string> splitArchivePath(std::string_view path, bool backslashSeparates) {
  std::vector<std::string> parts;
  // The marker is needed because the loop drops the empty part before a leading separator, which
  // would otherwise make an absolute path look relative.
  if (!path.empty() && (path[0] == '/' || (backslashSeparates && path[0] == '\\'))) {
    parts.emplace_back("/");
  }
  std::string part;
  const auto finish = [&] {
    if (!part.empty() && part != ".") parts.push_back(part);
    part.clear();
  };
  for (std::size_t index = 0; index < path.size(); ++index) {
    const char byte = path[index];
    // A lead byte takes its trail byte with it, so a trail byte equal to '\\' never splits. A lead
    // byte in the last position is kept as a plain byte.
    if (isShiftJisLeadByte(static_cast<std::uint8_t>(byte)) && index + 1 < path.size()) {
      part += byte;
      part += path[++index];
      continue;
    }
    if (byte == '/' || (backslashSeparates && byte == '\\')) {
      finish();
      continue;
    }
    part += byte;
  }
  // Flushes the last part, because a path need not end with a separator.
  finish();
  return parts;
}

// An empty parts list is refused, and so is any part holding a colon or a NUL. Example: "a/../b"
// and "x/a:b" are both refused.
bool ArchiveFileSystem::isRefusedName(const std::vector<std::string>& parts) {
  if (parts.empty()) return true;
  if (parts.front() == "/" || isDriveLetter(parts.front())) return true;
  return std::any_of(parts.begin(), parts.end(), [](const std::string& part) {
    return part == ".." || part.find(':') != std::string::npos ||
           part.find('\0') != std::string::npos;
  });
}

// The count rises before the check, so the 10,001st call throws.
void ArchiveFileSystem::countEntry() {
  if (++entries_ > kMaxArchiveEntries) {
    throw UnknownDisk("more than " + std::to_string(kMaxArchiveEntries) + " entries");
  }
}

// Only checks, and adds nothing. Example: with 63.5 MiB already counted, an entry that has reached
// 0.6 MiB throws.
void ArchiveFileSystem::countBytes(std::uint64_t entryBytes, const std::string& shownEntry) {
  if (entryBytes > kMaxArchiveEntryBytes) {
    throw UnknownDisk(shownEntry + " unpacks to more than 1 MiB");
  }
  if (totalBytes_ + entryBytes > kMaxArchiveBytes) {
    throw UnknownDisk("the entries unpack to more than 64 MiB in all");
  }
}

ArchiveFileSystem::Folder& ArchiveFileSystem::folderAt(const FolderPath& path) {
  FolderPath walked;
  // The empty path always finds the root, which the member initializer creates.
  Folder* folder = &folders_[walked];
  for (const std::string& part : path) {
    const auto found = std::find_if(folder->entries.begin(), folder->entries.end(),
                                    [&](const FileEntry& entry) { return entry.name == part; });
    if (found == folder->entries.end()) {
      FileEntry entry;
      entry.name = part;
      entry.isFolder = true;
      folder->entries.push_back(entry);
    }
    walked.push_back(part);
    // std::map references stay valid when entries are inserted, so the returned folder survives
    // later additions.
    folder = &folders_[walked];
  }
  return *folder;
}

void ArchiveFileSystem::addFolder(const std::vector<std::string>& parts) {
  if (isRefusedName(parts)) {
    ++skippedNames_;
    return;
  }
  folderAt(parts);
}

void ArchiveFileSystem::addFile(const std::vector<std::string>& parts, std::string bytes,
                                std::uint16_t dosTime, std::uint16_t dosDate) {
  // Every entry unpacked counts toward the whole, kept or not.
  countBytes(bytes.size(), shownName(parts.empty() ? std::string() : parts.back()));
  totalBytes_ += bytes.size();
  if (isRefusedName(parts)) {
    ++skippedNames_;
    return;
  }
  // parts is not empty here, because isRefusedName refuses an empty list.
  const FolderPath folderPath(parts.begin(), parts.end() - 1);
  Folder& folder = folderAt(folderPath);
  const std::string& name = parts.back();
  // Names are compared through isSameDosName, so two names that DOS takes as one collide.
  if (std::any_of(folder.entries.begin(), folder.entries.end(),
                  [&](const FileEntry& entry) { return isSameDosName(entry.name, name); })) {
    ++skippedNames_;  // a second file by one name: the first is kept
    return;
  }
  FileEntry entry;
  entry.name = name;
  entry.size = bytes.size();
  entry.dosTime = dosTime;
  entry.dosDate = dosDate;
  folder.entries.push_back(entry);
  folder.bytes[name] = std::move(bytes);
}

// An exact match is tried first, then a part-by-part comparison in either case; the first match in
// map order wins.
std::vector<FileEntry> ArchiveFileSystem::list(const FolderPath& folder) const {
  const auto found = folders_.find(folder);
  if (found == folders_.end()) {
    // Folders are found as DOS finds them: letters in either case.
    for (const auto& [path, contents] : folders_) {
      if (path.size() != folder.size()) continue;
      if (std::equal(
              path.begin(), path.end(), folder.begin(),
              [](const std::string& a, const std::string& b) { return isSameDosName(a, b); })) {
        return contents.entries;
      }
    }
    throw UnknownDisk("no folder " + shownFolder(folder));
  }
  return found->second.entries;
}

// The folder is matched in either case and the file by its exact name, so the entry should come
// from list. The MemoryFile views this object's bytes.
std::unique_ptr<pc98::VolumeFile> ArchiveFileSystem::open(const FolderPath& folder,
                                                          const FileEntry& file) const {
  for (const auto& [path, contents] : folders_) {
    if (path.size() != folder.size() || !std::equal(path.begin(), path.end(), folder.begin(),
                                                    [](const std::string& a, const std::string& b) {
                                                      return isSameDosName(a, b);
                                                    })) {
      continue;
    }
    const auto bytes = contents.bytes.find(file.name);
    if (bytes != contents.bytes.end()) return std::make_unique<MemoryFile>(bytes->second);
  }
  throw UnknownDisk("no file " + shownName(file.name) + " in " + shownFolder(folder));
}

}  // namespace qa98::volumes
