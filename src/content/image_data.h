#pragma once
#include "formats/image_records.h"

namespace qa98 {

extern Captions gCaptions;
extern PatternBank gPatternBank;

// Reads qaimg.dat into gCaptions and gPatternBank; a fatal stop on failure.
void loadImageData();

}  // namespace qa98
