/*
 * Holds the single typewriter wait factor, starting at the default.
 */
#include "program_base/wait_factor.h"

namespace qa98 {

std::int32_t gWaitFactor = kDefaultWaitFactor;

}  // namespace qa98
