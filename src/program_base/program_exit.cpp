#include "program_base/program_exit.h"

namespace qa98 {

namespace {

// The message with the program's one "%s" (the file name) filled in and "%%" standing for "%",
// cut to the exit's buffer.
ProgramExit exitWithMessage(const char* message, const char* fileName) {
  ProgramExit exit;
  const std::string_view name = fileName != nullptr ? fileName : "";
  std::size_t length = 0;
  const auto append = [&](char byte) {
    if (length + 1 < ProgramExit::kMessageBytes) exit.message[length++] = byte;
  };
  for (const char* cursor = message; *cursor != '\0'; ++cursor) {
    if (cursor[0] == '%' && cursor[1] == 's') {
      for (char byte : name) append(byte);
      ++cursor;
    } else if (cursor[0] == '%' && cursor[1] == '%') {
      append('%');
      ++cursor;
    } else {
      append(*cursor);
    }
  }
  exit.message[length] = '\0';
  return exit;
}

}  // namespace

void restoreScreen() {
  setDrawPage(0);
  clearScreen(0);
  setDrawPage(1);
  clearScreen(0);
  setVideoMode(-1);
  showTextCursor(1);
  // Function-key row back, text screen cleared.
  consoleWriteBytes(ConsoleHandle::standardError, "\x1b[>1l\x1b[2J");
}

void endProgram() {
  restoreScreen();
  throw ProgramExit{};
}

void fatalStop(const char* message, const char* fileName, ConsoleHandle handle) {
  ProgramExit exit = exitWithMessage(message, fileName);
  consoleWriteBytes(handle, exit.fatalMessage());
  // The message stays on the screen until a key is pressed; which key does not matter. A
  // console break taken here ends the run all the same, and the message goes with it.
  try {
    waitKey();
  } catch (const ProgramExit&) {
    throw exit;
  }
  restoreScreen();
  throw exit;
}

void onBreak() {
  endProgram();
}

}  // namespace qa98
