#include "content/catalogue.h"

#include <cstring>

#include "content/content_messages.h"
#include "content/image_data.h"
#include "content/text_file.h"
#include "machine/services.h"
#include "program_base/menu_state.h"
#include "program_base/program_exit.h"
#include "program_base/screen_layout.h"

namespace qa98 {

Catalogue gCatalogue{};

namespace {

constexpr int kOrdinaryFilesOnly = 0;

// The name in a find record, at most 12 bytes, whatever the record holds.
void copyFoundName(const FindRecord& record, char (&name)[kCatalogueNameBytes]) {
  int length = 0;
  while (length < kCatalogueNameBytes - 1 && record.bytes[kFindNameOffset + length] != 0) {
    name[length] = static_cast<char>(record.bytes[kFindNameOffset + length]);
    ++length;
  }
  name[length] = '\0';
}

// Ascending byte order (strcmp compares as unsigned bytes, the NUL included), by exchanges.
void sortNames(Catalogue& catalogue) {
  for (int i = 0; i < catalogue.count - 1; ++i) {
    for (int j = i + 1; j < catalogue.count; ++j) {
      if (std::strcmp(catalogue.names[i], catalogue.names[j]) > 0) {
        char swapped[kCatalogueNameBytes];
        std::memcpy(swapped, catalogue.names[i], kCatalogueNameBytes);
        std::memcpy(catalogue.names[i], catalogue.names[j], kCatalogueNameBytes);
        std::memcpy(catalogue.names[j], swapped, kCatalogueNameBytes);
      }
    }
  }
}

}  // namespace

void loadCatalogue() {
  FindRecord record{};
  int result = findFirstFile(kTextFilePattern, kOrdinaryFilesOnly, record);
  if (result != 0) fatalStop(kNoTextDataMessage, nullptr);
  gCatalogue.count = 0;
  // At 150 names the search ends; later matches are left out.
  while (result == 0) {
    copyFoundName(record, gCatalogue.names[gCatalogue.count]);
    if (++gCatalogue.count == kMaxCatalogueEntries) break;
    result = findNextFile(record);
  }
  sortNames(gCatalogue);

  gCatalogue.pageCount =
      static_cast<std::int16_t>((gCatalogue.count + kMenuEntriesPerPage - 1) / kMenuEntriesPerPage);
  gMenu.lastMenuRow =
      static_cast<std::int16_t>(lastMenuRowOf(1, gCatalogue.pageCount, gCatalogue.count));

  // After the sort, so that title i belongs to name i; the first bad file ends the run.
  for (int index = 0; index < gCatalogue.count; ++index) {
    readTitleLine(gCatalogue.names[index], gCatalogue.titles[index]);
  }
  loadImageData();
}

}  // namespace qa98
