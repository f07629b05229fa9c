#pragma once
// sheet.png: every screen of a preview as a labelled thumbnail on one page, the set's title
// above them, all lettering in the machine's own font.

#include <string>
#include <vector>

#include "qa98pack/preview_screens.h"

namespace qa98::pack {

// The PNG file's bytes. `title` is Shift-JIS, as the title menu shows it; `caption` ASCII.
std::string drawContactSheet(const std::vector<PreviewScreen>& screens, const std::string& title,
                             const std::string& caption);

}  // namespace qa98::pack
