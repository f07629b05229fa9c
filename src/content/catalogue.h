#pragma once
#include <cstdint>

#include "formats/data_directory.h"
#include "formats/text_records.h"

namespace qa98 {

inline constexpr int kMaxCatalogueEntries = kMaxTextDataFiles;
inline constexpr int kCatalogueNameBytes = 13;

struct Catalogue {
  char names[kMaxCatalogueEntries][kCatalogueNameBytes];
  char titles[kMaxCatalogueEntries][kTitleBytes];
  std::int16_t count;
  std::int16_t pageCount;
};

extern Catalogue gCatalogue;

// Finds, sorts and titles the qatxt.* files, sets the menu's LastMenuRow for page 1, then
// loads the image data. A fatal stop on failure.
void loadCatalogue();

}  // namespace qa98
