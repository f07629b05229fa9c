#pragma once
#include <cstdint>

namespace qa98 {

// The factor of the typewriter's per-byte delay: set once by the "/W" switch of the command
// line, 1 when it is absent. Values of 1 and below add no delay.
inline constexpr std::int32_t kDefaultWaitFactor = 1;
extern std::int32_t gWaitFactor;

}  // namespace qa98
