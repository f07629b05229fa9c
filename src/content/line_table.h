#pragma once
#include "formats/text_records.h"

namespace qa98 {

// The document being shown, filled by readTextLines and placed by openDocument.
extern LineTable gLineTable;

}  // namespace qa98
