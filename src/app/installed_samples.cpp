/*
 * Finds the sample sets an install carries and decides whether to show them. installedSamplesFor
 * climbs two levels from the executable to share/qa98/samples and accepts that directory only if
 * the image data file is there. installedSamples takes the executable's path from /proc/self/exe.
 * diskWithoutDirOption switches to the samples only when the current directory holds no data file.
 */
#include "app/installed_samples.h"

#include <system_error>

#include "common/dos_name.h"
#include "formats/data_directory.h"

namespace qa98::app {

namespace {

// True when `directory` holds a file the reader would read; stops at the first one.
bool holdsDataFile(const std::filesystem::path& directory) {
  std::error_code error;
  // A listing error ends the scan early and counts as no data file found.
  for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (!isDosName(name)) continue;
    if (matchesDosPattern(kImageFileName, name) || matchesDosPattern(kTextFilePattern, name)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::filesystem::path> installedSamplesFor(const std::filesystem::path& executable) {
  // E.g. /usr/bin/qa98 gives /usr/share/qa98/samples.
  const std::filesystem::path samples =
      executable.parent_path().parent_path() / "share" / "qa98" / "samples";
  std::error_code error;
  if (!std::filesystem::is_regular_file(samples / kImageFileName, error)) return std::nullopt;
  return samples.lexically_normal();
}

std::optional<std::filesystem::path> installedSamples() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return installedSamplesFor(executable);
}

std::filesystem::path diskWithoutDirOption(const std::filesystem::path& current,
                                           const std::optional<std::filesystem::path>& installed) {
  if (!installed || holdsDataFile(current)) return current;
  return *installed;
}

}  // namespace qa98::app
