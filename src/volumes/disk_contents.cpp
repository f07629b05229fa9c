/*
 * Turns an image or archive file into a FileSystem: archives are found by signature or, when no
 * disk image claims the file, by extension, and disk images go through their container, with one
 * disk or partition chosen and its FAT mounted. The result carries the kind, each disk's
 * description and the notes of how it was read. findSetFolders then walks that file system depth
 * first for folders that hold a data set, and findFolder resolves a UTF-8 path against it by DOS
 * name matching.
 */
#include "volumes/disk_contents.h"

#include "common/cp932.h"
#include "common/dos_name.h"
#include "volumes/archive_file_system.h"
#include "volumes/disk_containers.h"
#include "volumes/disk_error.h"
#include "volumes/fat_file_system.h"

namespace qa98::volumes {

namespace {

constexpr std::size_t kMaxSearchDepth = 16;
constexpr std::size_t kMaxSearchedFolders = 4096;

bool isArchiveName(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension(fileName.substr(dot + 1));
  for (char& character : extension) {
    // Only ASCII letters are folded, which makes the test case-insensitive: "SETS.LZH" counts.
    if (character >= 'A' && character <= 'Z') character = static_cast<char>(character + 32);
  }
  for (const char* known :
       {"zip", "tar", "tgz", "gz", "bz2", "xz", "7z", "cab", "rar", "lha", "lzh", "iso"}) {
    if (extension == known) return true;
  }
  return false;
}

DiskContents fromArchive(std::shared_ptr<const ArchiveFileSystem> archive) {
  DiskContents contents;
  contents.kind = archive->kind();
  contents.disks.push_back("the archive");
  if (archive->skippedNames() > 0) {
    contents.notes.push_back(std::to_string(archive->skippedNames()) +
                             " entries skipped: names that reach outside the archive or repeat "
                             "another");
  }
  if (archive->skippedOthers() > 0) {
    contents.notes.push_back(std::to_string(archive->skippedOthers()) +
                             " entries skipped: links and other entries that are no file");
  }
  contents.files = std::move(archive);
  return contents;
}

void searchFolder(const FileSystem& files, FolderPath& folder, std::vector<FolderPath>& found,
                  std::size_t& searched) {
  // searched is shared by the whole walk, so the 4,096-folder cap holds across branches and stops
  // a folder that holds itself.
  if (++searched > kMaxSearchedFolders) {
    throw UnknownDisk("more than " + std::to_string(kMaxSearchedFolders) + " folders");
  }
  const std::vector<FileEntry> entries = files.list(folder);
  bool hasImage = false;
  bool hasText = false;
  for (const FileEntry& entry : entries) {
    // Folders, hidden files and non-DOS names do not count; a set needs both qaimg.dat and a
    // qatxt.* file.
    if (entry.isFolder || entry.isHidden || !isDosName(entry.name)) continue;
    hasImage |= matchesDosPattern("qaimg.dat", entry.name);
    hasText |= matchesDosPattern("qatxt.*", entry.name);
  }
  if (hasImage && hasText) found.push_back(folder);
  // A folder at depth 16 is still checked for a set but not entered further.
  if (folder.size() >= kMaxSearchDepth) return;
  for (const FileEntry& entry : entries) {
    if (!entry.isFolder) continue;
    // folder is one path, pushed before and popped after each recursion, so it names the current
    // folder throughout.
    folder.push_back(entry.name);
    searchFolder(files, folder, found, searched);
    folder.pop_back();
  }
}

}  // namespace

bool isDataFileName(std::string_view name) {
  return isDosName(name) &&
         (matchesDosPattern("qaimg.dat", name) || matchesDosPattern("qatxt.*", name));
}

DiskContents readDiskContents(const std::shared_ptr<const ByteSource>& source,
                              std::string_view fileName, int disk) {
  if (disk < 0) throw UnknownDisk("no disk " + std::to_string(disk));
  // Archive signatures come before the containers, so an archive wins whatever its name; a ZIP
  // that cannot be opened is an error, not a fall back to disk images.
  if (looksLikeLzh(*source)) return fromArchive(readLzhArchive(source));
  if (looksLikeZip(*source)) {
    if (auto archive = readZipOrOtherArchive(source)) return fromArchive(std::move(archive));
    throw UnknownDisk("a ZIP archive that cannot be opened");
  }
  std::unique_ptr<DiskContainer> container = readDiskContainer(source, fileName);
  // The extension fallback runs only when no container kind claimed the file; a known kind that is
  // broken has already thrown.
  if (!container && isArchiveName(fileName)) {
    if (auto archive = readZipOrOtherArchive(source)) return fromArchive(std::move(archive));
  }
  if (!container) {
    throw UnknownDisk(
        "neither a disk image (D88, FDI, HDM, HDI, NHD, raw 1.44 MB, 720 KB, 640 KB) nor an "
        "archive (LZH, ZIP)");
  }
  DiskContents contents;
  contents.kind = container->kind;
  for (const DiskChoice& choice : container->disks) contents.disks.push_back(choice.description);
  int chosen = -1;
  // disk is 1-based, so disk 2 picks index 1, and a chosen partition with no DOS file system is
  // refused rather than skipped; with disk 0 the first entry that has a device is taken.
  if (disk > 0) {
    if (disk > static_cast<int>(container->disks.size())) {
      throw UnknownDisk("no " + std::string(container->isHardDisk ? "partition " : "disk ") +
                        std::to_string(disk) + ": the image holds " +
                        std::to_string(container->disks.size()));
    }
    chosen = disk - 1;
    if (!container->disks[chosen].device) {
      throw UnknownDisk(container->disks[chosen].description + ": no DOS file system");
    }
  } else {
    for (std::size_t index = 0; index < container->disks.size(); ++index) {
      if (container->disks[index].device) {
        chosen = static_cast<int>(index);
        break;
      }
    }
    if (chosen < 0) throw UnknownDisk("no DOS partition");
  }
  contents.chosenDisk = chosen;
  contents.files = mountFat(container->disks[chosen].device);
  contents.notes = contents.files->notes;
  return contents;
}

DiskContents openDiskContents(const std::filesystem::path& path, int disk) {
  std::string error;
  std::shared_ptr<ByteSource> source = openFileSource(path, error);
  if (!source) throw UnknownDisk("cannot open it: " + error);
  // The file name goes along for the extension tests.
  return readDiskContents(std::move(source), path.filename().string(), disk);
}

std::vector<FolderPath> findSetFolders(const FileSystem& files) {
  std::vector<FolderPath> found;
  FolderPath folder;
  std::size_t searched = 0;
  searchFolder(files, folder, found, searched);
  return found;
}

std::optional<FolderPath> findFolder(const FileSystem& files, std::string_view utf8Path) {
  const std::optional<std::string> shiftJis =
      Cp932Converter(Cp932Conversion::fromUtf8).convert(utf8Path);
  if (!shiftJis) return std::nullopt;
  const std::vector<std::string> wanted = splitArchivePath(*shiftJis, true);
  FolderPath folder;
  for (const std::string& part : wanted) {
    // Root markers are skipped; every other part must name a subfolder, and the disk's own
    // spelling of it is kept, so a path of only "/" gives the root.
    if (part == "/") continue;
    bool found = false;
    for (const FileEntry& entry : files.list(folder)) {
      if (entry.isFolder && isSameDosName(entry.name, part)) {
        folder.push_back(entry.name);
        found = true;
        break;
      }
    }
    if (!found) return std::nullopt;
  }
  return folder;
}

}  // namespace qa98::volumes
