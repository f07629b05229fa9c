// qa98pack list IMAGE|ARCHIVE: the container and its disks or partitions, how the file system
// was read, then every folder with the data files it holds, their sizes and the keys they read
// with, and how many other files lie beside them.

#include <cstdio>

#include "authoring/byte_text.h"
#include "authoring/data_keys_detection.h"
#include "formats/data_directory.h"
#include "formats/image_format.h"
#include "qa98pack/commands.h"
#include "qa98pack/image_input.h"
#include "qa98pack/terminal_text.h"
#include "volumes/disk_error.h"

namespace qa98::pack {

using authoring::bytesOf;
using authoring::findImageTextKey;
using authoring::findPatternKey;
using authoring::findTextKey;
using authoring::hexKey;
using authoring::KeyFinding;

namespace {

// Bounds on the walk and on file reads, so a damaged file system cannot make the listing recurse
// or read without end.
constexpr std::size_t kMaxDepth = 16;
constexpr std::size_t kMaxFolders = 4096;
// 16 MiB, the most read of any one data file.
constexpr std::uint64_t kMaxDataFileBytes = 16 << 20;

// Gives `what` and the hex key when one was found, else the finder's reason in parentheses.
std::string keyText(const KeyFinding& finding, const char* what) {
  if (finding.key) return std::string(what) + " " + hexKey(*finding.key);
  return std::string(what) + " not found (" + finding.reason + ")";
}

// What the reader makes of a data file's keys.
std::string keysOf(const std::string& stored, bool isImageFile) {
  const auto bytes = bytesOf(stored);
  if (!isImageFile) return "text data, " + keyText(findTextKey(bytes), "key");
  // Image data needs its text key first, because locateImageParts uses it to find where the
  // pattern bank starts. The pattern key is then sought only in the kPatternBankBytes from there.
  const KeyFinding text = findImageTextKey(bytes);
  std::string shown = "image data, " + keyText(text, "text key");
  if (!text.key) return shown;
  const auto layout = locateImageParts(bytes, *text.key);
  if (!layout) return shown + ", patterns cut short";
  return shown + ", " +
         keyText(findPatternKey(bytes.subspan(layout->patternStart, kPatternBankBytes), *text.key),
                 "pattern key");
}

// Lists one folder's data files, then recurses into its subfolders. `folder` is one shared path,
// pushed before each descent and popped after it, and `listed` counts folders across the whole
// walk.
void listFolder(const volumes::FileSystem& files, volumes::FolderPath& folder, std::size_t& listed,
                std::string& out) {
  // Passing kMaxFolders throws UnknownDisk, which runListCommand turns into one error line instead
  // of a partial listing.
  if (++listed > kMaxFolders) {
    throw volumes::UnknownDisk("more than " + std::to_string(kMaxFolders) + " folders");
  }
  const std::vector<volumes::FileEntry> entries = files.list(folder);
  std::string lines;
  int others = 0;
  for (const volumes::FileEntry& entry : entries) {
    if (entry.isFolder) continue;
    // Hidden files and names that isDataFileName rejects are only counted, for the "other files"
    // line.
    if (entry.isHidden || !volumes::isDataFileName(entry.name)) {
      ++others;
      continue;
    }
    const bool isImage = volumes::isSameDosName(entry.name, kImageFileName);
    char size[32];
    std::snprintf(size, sizeof size, "%9llu", static_cast<unsigned long long>(entry.size));
    // The name is padded to a 13-character column: an 8-character name gets 5 spaces, and one of
    // 12 or more characters gets 1.
    lines +=
        "  " + volumes::shownName(entry.name) +
        std::string(13 - std::min<std::size_t>(entry.name.size(), 12), ' ') + size + " bytes  " +
        keysOf(volumes::readWholeFile(files, folder, entry, kMaxDataFileBytes), isImage) + "\n";
  }
  if (others > 0) lines += "  " + std::to_string(others) + " other files\n";
  out += volumes::shownFolder(folder) + "\n" + lines;
  // A folder at depth kMaxDepth is still listed, but its subfolders are not entered.
  if (folder.size() >= kMaxDepth) return;
  // Subfolders come after all of this folder's files, so each folder's lines stay together under
  // its heading.
  for (const volumes::FileEntry& entry : entries) {
    if (!entry.isFolder) continue;
    folder.push_back(entry.name);
    listFolder(files, folder, listed, out);
    folder.pop_back();
  }
}

}  // namespace

int runListCommand(const Arguments& arguments) {
  std::string problem;
  const auto parsed = parseArguments(arguments, {"--disk"}, {}, problem);
  if (!parsed) return reportBadArguments("list", problem);
  if (parsed->positional.size() != 1) {
    return reportBadArguments("list", "give one disk image or archive");
  }
  const auto image = imageArgument(parsed->positional[0], *parsed, problem);
  if (!image) return reportBadArguments("list", problem);
  // A directory or a missing path passes imageArgument unchanged but is refused here, since list
  // needs an image or archive.
  if (!isImageFile(image->path)) {
    printErrorLine("qa98pack list: " + image->path.string() +
                   " is no disk image or archive (a directory is read as it is)");
    return kBadArguments;
  }
  try {
    const volumes::DiskContents contents = volumes::openDiskContents(image->path, image->disk);
    std::string head = image->path.string() + ": " + contents.kind + "\n";
    for (std::size_t index = 0; index < contents.disks.size(); ++index) {
      // The disk that openDiskContents read, chosenDisk, is marked "(read)".
      head += "  " + contents.disks[index] +
              (static_cast<int>(index) == contents.chosenDisk ? " (read)" : "") + "\n";
    }
    for (const std::string& note : contents.notes) head += "  " + note + "\n";
    volumes::FolderPath folder;
    std::size_t listed = 0;
    // The whole listing is made before any of it is shown: a broken disk shows one line.
    listFolder(*contents.files, folder, listed, head);
    std::fputs(head.c_str(), stdout);
    return kDone;
  } catch (const volumes::UnknownDisk& unknown) {
    printErrorLine("qa98pack list: " + image->path.string() + ": " +
                   volumes::unknownDiskLine(unknown.what()));
    return kBadArguments;
  }
}

}  // namespace qa98::pack
