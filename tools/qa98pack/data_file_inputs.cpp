/*
 * Gathers what unpack and rekey share before planning: the key options from the parsed command
 * line, each named file read and brought into our keys by withOurKeys, and the names as paths.
 * Files are told apart by name only. A file counts as the image file when its file name, lowered,
 * equals kImageFileName, whatever directory it is in.
 */
#include "qa98pack/data_file_inputs.h"

#include <algorithm>

#include "formats/data_directory.h"
#include "qa98pack/diagnostics.h"
#include "qa98pack/file_io.h"

namespace qa98::pack {

using authoring::KeyOption;
using authoring::KeyOptions;
using authoring::parseKeyOption;
using authoring::withOurKeys;

namespace {

bool isImageFileName(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name == kImageFileName;
}

}  // namespace

std::optional<authoring::KeyOptions> keyOptions(const ParsedArguments& parsed,
                                                std::string& problem) {
  KeyOptions keys;
  // Each option is paired with the field it sets; an option not given leaves that field at its
  // KeyOptions default.
  const std::pair<const char*, KeyOption*> options[] = {{"--text-key", &keys.text},
                                                        {"--pattern-key", &keys.pattern}};
  for (const auto& [option, key] : options) {
    const auto value = parsed.values.find(option);
    if (value == parsed.values.end()) continue;
    const auto parsedKey = parseKeyOption(value->second, problem);
    if (!parsedKey) {
      // The option name is put in front of the parser's message, giving for example "--text-key: "
      // followed by the problem.
      problem.insert(0, std::string(option) + ": ");
      return std::nullopt;
    }
    *key = *parsedKey;
  }
  return keys;
}

std::optional<std::vector<DataFileInput>> readDataFiles(const std::vector<std::string>& names,
                                                        const KeyOptions& keys,
                                                        Diagnostics& diagnostics) {
  std::vector<DataFileInput> inputs;
  bool keysFound = true;
  for (const std::string& name : names) {
    const auto stored = readFileBytes(name);
    // An unreadable file is reported and left out without stopping the others.
    if (!stored) {
      diagnostics.push_back({name, 0, unreadableReason(name)});
      continue;
    }
    const bool isImageFile = isImageFileName(name);
    auto ours = withOurKeys(*stored, isImageFile, keys, name, diagnostics);
    // Reading goes on after a key failure so every file's diagnostics are collected, but the whole
    // result then becomes nothing.
    if (!ours) {
      keysFound = false;
      continue;
    }
    inputs.push_back({name, isImageFile, std::move(*ours)});
  }
  if (!keysFound) return std::nullopt;
  return inputs;
}

std::vector<std::filesystem::path> pathsOf(const std::vector<std::string>& names) {
  // The paths keep the order of the names.
  return {names.begin(), names.end()};
}

}  // namespace qa98::pack
