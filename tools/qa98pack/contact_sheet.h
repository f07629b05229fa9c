#pragma once
// sheet.png: every screen of a preview as a labelled thumbnail on one page, the set's title
// above them, all lettering in the machine's own font.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qa98::pack {

// A 640 × 400 screen at half its size, each pixel the mean of four, which keeps the 16 × 16
// characters legible.
std::vector<std::uint8_t> sheetThumbnail(std::span<const std::uint8_t> picture);

struct SheetEntry {
  std::string label;  // ASCII or Shift-JIS
  std::vector<std::uint8_t> thumbnail;
};

// The PNG file's bytes. `title` is Shift-JIS, as the title menu shows it; `caption` ASCII or
// Shift-JIS.
std::string drawContactSheet(const std::vector<SheetEntry>& entries, const std::string& title,
                             const std::string& caption);

}  // namespace qa98::pack
