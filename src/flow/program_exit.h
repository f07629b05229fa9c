#pragma once
// Every way out of the program: the screen restore, the fatal stop and the break handler.
// The program ends by unwinding to runProgram (a ProgramExit), never by exit(), so that a
// test can run it in-process many times.

#include <cstdint>
#include <string>

#include "platform/services.h"

namespace qa98 {

inline constexpr int kExitCode = 1;

struct ProgramExit {
  int code;
};

void restoreScreen();
// Writes the message ("%s" filled with fileName, which may be null), waits for one key,
// restores the screen and ends the program.
[[noreturn]] void fatalStop(const char* message, const char* fileName,
                            ConsoleHandle handle = ConsoleHandle::standardError);
// The console break: restore, end, no message.
[[noreturn]] void onBreak();

// The Shift-JIS text of the last fatal stop of this run (empty if none), so that the entry
// point can repeat it on the real stderr once the screen is gone.
const std::string& lastFatalMessage();

}  // namespace qa98
