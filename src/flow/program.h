#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace qa98 {

// WaitFactor from the program's command line (the DOS "/Wn" switch); 1 when absent.
// `arguments` is laid out like argv: element 0 names the program, element 1 is the first
// argument, the only one looked at.
std::int32_t parseWaitFactor(std::span<const std::string> arguments);

// How a run of the program ended.
struct ProgramOutcome {
  int exitCode = 1;
  // The Shift-JIS message of the fatal stop that ended it; empty for any other way out.
  std::string fatalMessage;
};

// Runs the program on the bound machine from a fresh state until it ends. `arguments` is laid
// out like argv.
ProgramOutcome runProgram(std::span<const std::string> arguments);

}  // namespace qa98
