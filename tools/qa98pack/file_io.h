#pragma once
// Whole-file reading and writing for the commands.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qa98::pack {

// No source or data file comes near this; a larger file is not read at all.
inline constexpr std::uintmax_t kMaxReadBytes = 16 * 1024 * 1024;

// The whole file, or nothing when it is not a regular file, cannot be read or is larger than
// kMaxReadBytes.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);
// Why readFileBytes gave nothing, in a few words.
std::string unreadableReason(const std::filesystem::path& path);
bool writeFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace qa98::pack
