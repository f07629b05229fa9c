#include "present/typewriter.h"

namespace qa98 {

// FIXME: stub until the typewriter lands.
void typeLine(std::int16_t, std::int16_t) {}

}  // namespace qa98
