#include "app/bad_data_note.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "authoring/key_check.h"
#include "common/cp932.h"
#include "content/content_messages.h"
#include "formats/data_directory.h"

namespace qa98::app {

namespace {

// No data file of a set comes near this; what lies past it does not change the first problem
// the check names in all but the rarest files, and a note must not read a disk's worth.
constexpr std::size_t kMostBytesRead = 16 << 20;

enum class DataKind { text, image };

struct StoppedOn {
  std::string name;  // as the disk holds it (Shift-JIS bytes)
  DataKind kind;
};

// The file a fatal message names, when it is one the reader refused for what it holds.
std::optional<StoppedOn> fileStoppedOn(std::string_view fatalMessage) {
  if (fatalMessage == kPatternLoadMessage) return StoppedOn{kImageFileName, DataKind::image};
  // The text message names the file in parentheses where the format has "%s".
  const std::string_view format = kBadTextDataMessage;
  const std::string_view prefix = format.substr(0, format.find("%s"));
  if (!fatalMessage.starts_with(prefix) || !fatalMessage.ends_with(")")) return std::nullopt;
  const std::string_view name =
      fatalMessage.substr(prefix.size(), fatalMessage.size() - prefix.size() - 1);
  if (name.empty()) return std::nullopt;
  return StoppedOn{std::string(name), DataKind::text};
}

std::optional<std::vector<std::uint8_t>> readBounded(pc98::Volume& disk, std::string_view name) {
  std::unique_ptr<pc98::VolumeFile> file = disk.openFile(name);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  while (bytes.size() < kMostBytesRead) {
    const std::size_t wanted = std::min(sizeof buffer, kMostBytesRead - bytes.size());
    const std::size_t read = file->read(std::span<std::uint8_t>(buffer, wanted));
    if (read == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + read);
  }
  return bytes;
}

// The first problem that the reader stops on, as "line 3: what is wrong".
std::string firstProblem(const authoring::Diagnostics& found) {
  const auto error = std::find_if(found.begin(), found.end(), [](const auto& diagnostic) {
    return diagnostic.severity == authoring::Severity::error;
  });
  if (error == found.end()) return "the reader stopped on it";
  return (error->line > 0 ? "line " + std::to_string(error->line) + ": " : std::string()) +
         error->message;
}

}  // namespace

std::string badDataNote(std::string_view fatalMessage, pc98::Volume& disk, const DataPlace& place) {
  const std::optional<StoppedOn> stopped = fileStoppedOn(fatalMessage);
  if (!stopped) return {};
  const std::string name = shiftJisToUtf8(stopped->name);
  const std::string where =
      place.isDirectory ? name + " in " + place.shown : place.shown + ": " + name;
  const auto bytes = readBounded(disk, stopped->name);
  std::string problem;
  if (!bytes) {
    problem = "it can no longer be read";
  } else if (stopped->kind == DataKind::text) {
    problem = firstProblem(authoring::checkTextFileNamingKeys(*bytes, name));
  } else {
    problem = firstProblem(authoring::checkImageFileNamingKeys(*bytes, name));
  }
  const char* what = stopped->kind == DataKind::text ? "a text data file" : "an image data file";
  return where + " is not " + what + " qa98 can read (" + problem + "); " + place.checkCommand +
         " lists every problem";
}

std::string shellWord(const std::string& text) {
  const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_./:=@%+,-").find(c) != std::string_view::npos;
  });
  if (plain) return text;
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace qa98::app
