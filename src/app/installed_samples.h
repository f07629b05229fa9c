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

}  // namespace qa98::app
