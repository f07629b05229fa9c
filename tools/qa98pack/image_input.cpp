/*
 * Turns a command-line word into an ImageArgument, then opens the named image or archive and
 * settles which folder inside it a command works on. imageArgument only splits and checks text,
 * and openSetFolder takes its result and does the disk reading. Both report a failure by returning
 * nothing, with one line left in `problem`.
 */
#include "qa98pack/image_input.h"

#include <charconv>
#include <system_error>

#include "volumes/disk_error.h"

namespace qa98::pack {

namespace {

// Joins the shown folder names with ", " between them and nothing before the first; an empty list
// gives an empty string.
std::string listed(const std::vector<volumes::FolderPath>& folders) {
  std::string text;
  for (const volumes::FolderPath& folder : folders) {
    text += (text.empty() ? "" : ", ") + volumes::shownFolder(folder);
  }
  return text;
}

}  // namespace

bool isImageFile(const std::filesystem::path& path) {
  std::error_code error;
  // The error_code overload makes a missing or unreadable path give false instead of throwing.
  return std::filesystem::is_regular_file(path, error);
}

std::optional<ImageArgument> imageArgument(const std::string& argument,
                                           const ParsedArguments& parsed, std::string& problem) {
  ImageArgument image;
  image.path = argument;
  // rfind takes the last ":/", so only the final one can start a folder.
  const std::size_t split = argument.rfind(":/");
  // The split is tried only when the whole argument is not a file. With "set.d88:/QA", where no
  // file has that full name and "set.d88" exists, path becomes "set.d88" and folder "/QA": the
  // slash is kept because the folder starts one past the colon.
  if (!isImageFile(argument) && split != std::string::npos &&
      isImageFile(argument.substr(0, split))) {
    image.path = argument.substr(0, split);
    image.folder = argument.substr(split + 1);
  }
  if (const auto folder = parsed.values.find("--folder"); folder != parsed.values.end()) {
    // A folder given both in the argument and by --folder is refused, rather than one of them
    // winning.
    if (!image.folder.empty()) {
      problem = "give the folder once: IMAGE:/FOLDER or --folder FOLDER";
      return std::nullopt;
    }
    image.folder = folder->second;
  }
  if (const auto disk = parsed.values.find("--disk"); disk != parsed.values.end()) {
    const std::string& text = disk->second;
    // "3" gives 3. "3x" leaves end short of the text, and "0" or "256" fall outside 1 to 255, so
    // all three are refused. Without --disk the default 0 stays.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), image.disk);
    if (error != std::errc() || end != text.data() + text.size() || image.disk < 1 ||
        image.disk > 255) {
      problem = "bad value \"" + text + "\" for --disk (a disk or partition, 1 to 255)";
      return std::nullopt;
    }
  }
  return image;
}

std::optional<SetFolder> openSetFolder(const ImageArgument& argument, std::string& problem) {
  const std::string shownPath = argument.path.string();
  try {
    // openDiskContents may throw UnknownDisk, which is caught below; other exceptions pass to the
    // caller.
    SetFolder set{volumes::openDiskContents(argument.path, argument.disk), {}, {}};
    if (!argument.folder.empty()) {
      const auto folder = volumes::findFolder(*set.contents.files, argument.folder);
      if (!folder) {
        problem = shownPath + ": no folder " + argument.folder;
        return std::nullopt;
      }
      set.folder = *folder;
    } else {
      // With no folder named, a single folder holding sets is taken. When none is found,
      // set.folder stays default-constructed. When several are found, the message names them all
      // and offers the first as a ready-made argument.
      const std::vector<volumes::FolderPath> sets = volumes::findSetFolders(*set.contents.files);
      if (sets.size() > 1) {
        problem = shownPath + ": " + std::to_string(sets.size()) + " folders hold sets (" +
                  listed(sets) + "); choose one: " + shownPath + ":" +
                  volumes::shownFolder(sets[0]);
        return std::nullopt;
      }
      if (sets.size() == 1) set.folder = sets[0];
    }
    set.shown = shownPath + ":" + volumes::shownFolder(set.folder);
    return set;
  } catch (const volumes::UnknownDisk& unknown) {
    problem = shownPath + ": " + volumes::unknownDiskLine(unknown.what());
    return std::nullopt;
  }
}

}  // namespace qa98::pack
