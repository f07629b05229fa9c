#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace qa98 {

// Writes 8-bit RGB pixels, rows top down, as a PNG file. False with a reason in `error`.
bool writeRgbPng(const std::filesystem::path& path, std::span<const std::uint8_t> rgb, int width,
                 int height, std::string& error);

}  // namespace qa98
