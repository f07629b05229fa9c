#pragma once
// The screens of a set as a reader meets them: qa98 runs on a directory of its own under a key
// script of ours (Return on the menu, Up back to the first question, Down through every page),
// and each distinct screen is kept once, in reading order, with a label.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "qa98pack/contact_sheet.h"
#include "qa98pack/diagnostics.h"

namespace qa98::pack {

struct PreviewScreen {
  std::string fileName;   // "01-menu.png", "02-q1.png", "03-q1-2.png"
  std::string png;        // the screen as a PNG file
  SheetEntry sheetEntry;  // its label ("menu", "Q1", "Q1 2/3") and thumbnail
};

// Runs qa98 on `disk`, which holds one text data file and qaimg.dat; `lineCount` is the text
// data file's number of lines, which bounds how many keys reach every page. Nothing, with the
// problem, when the run does not get through.
std::optional<std::vector<PreviewScreen>> previewScreens(const std::filesystem::path& disk,
                                                         int lineCount, Diagnostics& problems);

}  // namespace qa98::pack
