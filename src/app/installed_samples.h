#pragma once
// Where an installed qa98 finds the sample sets that come with it: beside its own executable,
// in <bin>/../share/qa98/samples, so that an install under any prefix, or moved after it was
// made (DESTDIR, a copied tree), still finds them.

#include <filesystem>
#include <optional>

namespace qa98::app {

// The samples directory of the install that `executable` belongs to, when it holds the image
// data file; nothing for a qa98 run from its build directory.
std::optional<std::filesystem::path> installedSamplesFor(const std::filesystem::path& executable);

// The same for the running process (its /proc/self/exe).
std::optional<std::filesystem::path> installedSamples();

// The machine's disk when no --dir names one: `current`, unless it holds no data file of qa98
// at all (no image data file, no text data file) and `installed` names the samples this qa98
// came with. Started from the desktop's menu, in the home directory, it shows them.
std::filesystem::path diskWithoutDirOption(const std::filesystem::path& current,
                                           const std::optional<std::filesystem::path>& installed);

}  // namespace qa98::app
