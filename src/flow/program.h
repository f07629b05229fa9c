#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace qa98 {

extern std::int32_t gWaitFactor;

// WaitFactor from the program's first argument (the DOS "/Wn" switch); 1 when absent.
std::int32_t parseWaitFactor(std::span<const std::string> arguments);

// Runs the program on the bound machine from a fresh state until it ends; returns its exit
// code (always 1).
int runProgram(std::span<const std::string> arguments);

}  // namespace qa98
