#pragma once
// Every way out of the program: the screen restore, the fatal stop and the break handler.
// The program ends by unwinding to runProgram (a ProgramExit), never by exit(), so that a
// test or a tool can run it in-process many times.

#include <cstddef>
#include <string_view>

#include "machine/services.h"

namespace qa98 {

inline constexpr int kExitCode = 1;

// Unwinds the program to runProgram. A fatal stop's message travels with it (Shift-JIS, its
// "%s" filled in), so that whoever ran the program can repeat it once the screen is gone.
struct ProgramExit {
  static constexpr std::size_t kMessageBytes = 160;

  int code = kExitCode;
  char message[kMessageBytes] = {};  // NUL-terminated; empty unless a fatal stop ended the run

  std::string_view fatalMessage() const { return message; }
};

void restoreScreen();
// The screen restore, then the end of the program with exit code 1.
[[noreturn]] void endProgram();
// Writes the message ("%s" filled with fileName, which may be null), waits for one key,
// restores the screen and ends the program.
[[noreturn]] void fatalStop(const char* message, const char* fileName,
                            ConsoleHandle handle = ConsoleHandle::standardError);
// The console break: restore, end, no message.
[[noreturn]] void onBreak();

}  // namespace qa98
