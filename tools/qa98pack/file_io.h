#pragma once
// Whole-file reading and writing for the commands.

#include <filesystem>
#include <optional>
#include <string>

namespace qa98::pack {

std::optional<std::string> readFileBytes(const std::filesystem::path& path);
bool writeFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace qa98::pack
