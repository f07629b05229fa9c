#pragma once
// The data files given to unpack and rekey, read and brought into our keys.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "authoring/data_rekey.h"
#include "qa98pack/argument_parser.h"
#include "qa98pack/diagnostics.h"

namespace qa98::pack {

// --text-key and --pattern-key (auto when not given); nothing with the problem.
std::optional<authoring::KeyOptions> keyOptions(const ParsedArguments& parsed,
                                                std::string& problem);

struct DataFileInput {
  std::string name;  // as given
  bool isImageFile = false;
  std::string stored;  // in our keys
};

// Each file read and brought into our keys. Nothing when a key cannot be told (the whole
// command then writes nothing); a file that cannot be read is reported and left out.
std::optional<std::vector<DataFileInput>> readDataFiles(const std::vector<std::string>& names,
                                                        const authoring::KeyOptions& keys,
                                                        Diagnostics& diagnostics);

std::vector<std::filesystem::path> pathsOf(const std::vector<std::string>& names);

}  // namespace qa98::pack
