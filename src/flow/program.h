#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace qa98 {

extern std::int32_t gWaitFactor;

// WaitFactor from the program's command line (the DOS "/Wn" switch); 1 when absent.
// `arguments` is laid out like argv: element 0 names the program, element 1 is the first
// argument, the only one looked at.
std::int32_t parseWaitFactor(std::span<const std::string> arguments);

// Runs the program on the bound machine from a fresh state until it ends; returns its exit
// code (always 1). `arguments` is laid out like argv.
int runProgram(std::span<const std::string> arguments);

}  // namespace qa98
