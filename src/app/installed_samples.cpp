#include "app/installed_samples.h"

#include <system_error>

#include "formats/data_directory.h"

namespace qa98::app {

std::optional<std::filesystem::path> installedSamplesFor(const std::filesystem::path& executable) {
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

}  // namespace qa98::app
