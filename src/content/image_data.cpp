#include "content/image_data.h"

namespace qa98 {

// FIXME: stub until the image loader lands.
Captions gCaptions{};
PatternBank gPatternBank{};
void loadImageData() {}

}  // namespace qa98
