#pragma once
// PNG pictures: the hosts' snapshots and screenshots, the authoring tool's portraits and the
// tests' reference images all go through this one writer.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "common/atomic_file.h"

namespace qa98 {

// 8-bit RGB pixels, rows top down, as the bytes of a PNG file; empty when the sizes disagree.
std::string encodeRgbPng(std::span<const std::uint8_t> rgb, int width, int height);

// Writes 8-bit RGB pixels, rows top down, as a PNG file through the atomic writer
// (common/atomic_file.h). False with a reason in `error`.
bool writeRgbPng(const std::filesystem::path& path, std::span<const std::uint8_t> rgb, int width,
                 int height, std::string& error, Overwrite overwrite = Overwrite::replace);

}  // namespace qa98
