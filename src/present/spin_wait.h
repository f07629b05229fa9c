#pragma once
#include <cstdint>

namespace qa98 {

// The busy wait that paces the program: a real 32-bit count that the compiler cannot remove,
// then the clock moves on by it.
void spinWait(std::uint32_t count);

}  // namespace qa98
