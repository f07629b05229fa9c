#pragma once
// Data files scrambled with other keys turned into ours, for rekey and unpack.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "authoring/data_keys_detection.h"
#include "authoring/diagnostics.h"

namespace qa98::authoring {

// The stored bytes of a text data file scrambled with `textKey`, scrambled with ours instead.
std::string rekeyTextFile(std::span<const std::uint8_t> stored, std::uint8_t textKey);

// qaimg.dat: the captions, their CRs and the bytes after them from `textKey` to ours, the
// patterns from `patternKey` to ours; the bytes after the patterns, which nothing reads, stay as
// they are. Nothing when the file is not complete with `textKey`.
std::optional<std::string> rekeyImageFile(std::span<const std::uint8_t> stored,
                                          std::uint8_t textKey, std::uint8_t patternKey);

struct KeyOptions {
  KeyOption text;
  KeyOption pattern;
};

// A data file in our keys: the keys given, or found (data_keys_detection.h). When a key cannot
// be found, nothing, with an error that names the candidates and the option to choose one; a
// note says which keys a file was read with when they are not ours.
std::optional<std::string> withOurKeys(const std::string& stored, bool isImageFile,
                                       const KeyOptions& options, const std::string& fileName,
                                       Diagnostics& diagnostics);

}  // namespace qa98::authoring
