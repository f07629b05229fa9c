/*
 * Checks, in place, the folder of a disk image or archive that openSetFolder picks, against what
 * the reader needs. That means at least one text data file, no more of them than the reader lists,
 * and the naming keys of each text file and of the image file. Entries are matched by DOS name
 * patterns and read whole through the volumes library. All problems are gathered and printed
 * together, and the exit status tells whether any is an error.
 */
#include "qa98pack/image_check.h"
#include "qa98pack/diagnostics.h"

#include <algorithm>

#include "authoring/byte_text.h"
#include "authoring/key_check.h"
#include "common/dos_name.h"
#include "formats/data_directory.h"
#include "qa98pack/terminal_text.h"
#include "volumes/disk_error.h"

namespace qa98::pack {

using authoring::bytesOf;
using authoring::checkImageFileNamingKeys;
using authoring::checkTextFileNamingKeys;

namespace {

constexpr std::uint64_t kMaxDataFileBytes = 16 << 20;

}  // namespace

int checkImage(const ImageArgument& image) {
  std::string problem;
  const auto set = openSetFolder(image, problem);
  if (!set) {
    printErrorLine("qa98pack check: " + problem);
    return kBadArguments;
  }
  const volumes::FileSystem& files = *set->contents.files;
  // Locations join the shown folder and a file name. When the shown folder is the image's root,
  // which already ends in ":/", no second slash is added.
  const std::string base = set->shown == image.path.string() + ":/" ? set->shown : set->shown + "/";
  Diagnostics problems;
  try {
    std::vector<volumes::FileEntry> texts;
    std::optional<volumes::FileEntry> imageFile;
    for (const volumes::FileEntry& entry : files.list(set->folder)) {
      // Folders, hidden entries and names that are not 8.3 are not checked.
      if (entry.isFolder || entry.isHidden || !isDosName(entry.name)) continue;
      if (matchesDosPattern(kTextFilePattern, entry.name)) texts.push_back(entry);
      if (matchesDosPattern(kImageFileName, entry.name)) imageFile = entry;
    }
    // Sorted by name so the messages come in a fixed order.
    std::sort(texts.begin(), texts.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    if (texts.empty()) {
      problems.push_back({set->shown, 0, "no qatxt.* file: the reader stops at once"});
    }
    if (static_cast<int>(texts.size()) > kMaxTextDataFiles) {
      problems.push_back({set->shown, 0,
                          std::to_string(texts.size()) + " text data files: the reader lists " +
                              std::to_string(kMaxTextDataFiles) + " of them"});
    }
    for (const volumes::FileEntry& text : texts) {
      const std::string stored =
          volumes::readWholeFile(files, set->folder, text, kMaxDataFileBytes);
      const Diagnostics found =
          checkTextFileNamingKeys(bytesOf(stored), base + volumes::shownName(text.name));
      problems.insert(problems.end(), found.begin(), found.end());
    }
    if (!imageFile) {
      problems.push_back({base + kImageFileName, 0, "missing: the reader stops at start-up"});
    } else {
      const std::string stored =
          volumes::readWholeFile(files, set->folder, *imageFile, kMaxDataFileBytes);
      const Diagnostics found =
          checkImageFileNamingKeys(bytesOf(stored), base + volumes::shownName(imageFile->name));
      problems.insert(problems.end(), found.begin(), found.end());
    }
  } catch (const volumes::UnknownDisk& unknown) {
    printErrorLine("qa98pack check: " + image.path.string() + ": " +
                   volumes::unknownDiskLine(unknown.what()));
    return kBadArguments;
  }
  printDiagnostics(problems);
  return hasErrors(problems) ? kProblemsFound : kDone;
}

}  // namespace qa98::pack
