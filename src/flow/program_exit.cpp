#include "flow/program_exit.h"

#include <string_view>

#include "flow/program_exit_state.h"

namespace qa98 {

namespace {

std::string gLastFatalMessage;

// The program's messages carry one "%s" at most (the file name); "%%" stands for "%".
std::string fillFileName(const char* message, const char* fileName) {
  const std::string_view name = fileName != nullptr ? fileName : "";
  std::string text;
  for (const char* cursor = message; *cursor != '\0'; ++cursor) {
    if (cursor[0] == '%' && cursor[1] == 's') {
      text += name;
      ++cursor;
    } else if (cursor[0] == '%' && cursor[1] == '%') {
      text += '%';
      ++cursor;
    } else {
      text += *cursor;
    }
  }
  return text;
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

void fatalStop(const char* message, const char* fileName, ConsoleHandle handle) {
  gLastFatalMessage = fillFileName(message, fileName);
  consoleWriteBytes(handle, gLastFatalMessage);
  // The message stays on the screen until a key is pressed; which key does not matter.
  waitKey();
  restoreScreen();
  throw ProgramExit{kExitCode};
}

void onBreak() {
  restoreScreen();
  throw ProgramExit{kExitCode};
}

const std::string& lastFatalMessage() {
  return gLastFatalMessage;
}

void clearLastFatalMessage() {
  gLastFatalMessage.clear();
}

}  // namespace qa98
