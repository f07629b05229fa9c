#include "flow/program_exit.h"

namespace qa98 {

// FIXME: stub until the program entry lands.
void restoreScreen() {}
void fatalStop(const char*, const char*, ConsoleHandle) { throw ProgramExit{kExitCode}; }
void onBreak() { throw ProgramExit{kExitCode}; }
const std::string& lastFatalMessage() { static const std::string none; return none; }

}  // namespace qa98
