/*
 * Builds the English note appended to a fatal message when data files are missing. noteFor
 * recognises two messages: the one for no text data file, and the cannot-open message rebuilt for
 * the image file name. It answers the second only when the image file is really absent, and yields
 * an empty string for any other message. Both public functions feed noteFor; the directory form
 * checks the disk itself for the image file.
 */
#include "app/missing_data.h"

#include <system_error>

#include "content/content_messages.h"
#include "formats/data_directory.h"

namespace qa98::app {

namespace {

constexpr std::string_view kWhatToDo =
    "start qa98 in a directory of Q&A sets, or name one with --dir=DIR";

std::string shownPath(const std::filesystem::path& disk) {
  std::error_code error;
  // A path that cannot be resolved is shown as given rather than leaving the note without a place.
  const std::filesystem::path canonical = std::filesystem::canonical(disk, error);
  return (error ? disk : canonical).string();
}

std::string noteFor(std::string_view fatalMessage, const std::string& place, bool hasImageFile,
                    const std::optional<std::filesystem::path>& installedSamples) {
  std::string whatToDo(kWhatToDo);
  if (installedSamples) {
    whatToDo += "; the sets that came with qa98 are in " + installedSamples->string() +
                ": --dir=" + installedSamples->string();
  }
  if (fatalMessage == kNoTextDataMessage) {
    return " (no " + std::string(kTextFilePattern) + " file in " + place + ": " + whatToDo + ")";
  }
  // The open message names the file in parentheses where the format has "%s".
  const std::string_view openMessage = kCannotOpenMessage;
  // Everything before "%s", plus the image name and ")", reproduces the exact message for that
  // file.
  const std::string_view prefix = openMessage.substr(0, openMessage.find("%s"));
  const std::string imageMessage = std::string(prefix) + kImageFileName + ")";
  // An image file that is present but cannot be opened gets no note here.
  if (fatalMessage == imageMessage && !hasImageFile) {
    return " (no " + std::string(kImageFileName) + ", the captions and portraits, in " + place +
           ": " + whatToDo + ")";
  }
  return {};
}

}  // namespace

std::string missingDataNote(std::string_view fatalMessage, const std::filesystem::path& disk,
                            const std::optional<std::filesystem::path>& installedSamples) {
  std::error_code error;
  return noteFor(fatalMessage, shownPath(disk),
                 std::filesystem::exists(disk / kImageFileName, error), installedSamples);
}

std::string missingDataNoteInImage(std::string_view fatalMessage, const std::string& place,
                                   bool hasImageFile,
                                   const std::optional<std::filesystem::path>& installedSamples) {
  return noteFor(fatalMessage, place, hasImageFile, installedSamples);
}

}  // namespace qa98::app
