#pragma once
#include <cstdint>

namespace qa98 {

// Copies a pattern of the bank straight into the four planes of the drawing page, its top-left
// byte at planeOffset: 1152 byte writes, no drawing call per pixel.
void blitPattern(std::int16_t planeOffset, std::int16_t pattern);

}  // namespace qa98
