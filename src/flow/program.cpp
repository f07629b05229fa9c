#include "flow/program.h"

namespace qa98 {

// FIXME: stub until the program entry lands.
std::int32_t gWaitFactor = 1;
std::int32_t parseWaitFactor(std::span<const std::string>) { return 1; }
int runProgram(std::span<const std::string>) { return 1; }

}  // namespace qa98
