#pragma once
// Whole-file reading for the commands; every write goes through common/atomic_file.h.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qa98::pack {

// No source or data file comes near this; a larger file is not read at all.
inline constexpr std::uintmax_t kMaxReadBytes = 16 * 1024 * 1024;

// The whole file, or nothing when it is not a regular file, cannot be read or is larger than
// `maxBytes`. A FIFO or a device is refused before it is opened, and again by the open file,
// so that nothing put in a file's place blocks the tool.
std::optional<std::string> readFileBytes(const std::filesystem::path& path,
                                         std::uintmax_t maxBytes = kMaxReadBytes);
// Why readFileBytes gave nothing, in a few words.
std::string unreadableReason(const std::filesystem::path& path);

// True when the two paths name the same file (the same path, or links to one file).
bool isSameFile(const std::filesystem::path& first, const std::filesystem::path& second);

}  // namespace qa98::pack
