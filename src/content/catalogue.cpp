#include "content/catalogue.h"

namespace qa98 {

// FIXME: stub until catalogue loading lands.
Catalogue gCatalogue{};
void loadCatalogue() {}

}  // namespace qa98
