/*
 * Serves the text console: it reads one cell of the text screen with its position checked, and it
 * writes bytes through the console state. Each byte costs kConsoleByteNanoseconds, and some bytes
 * ring the bell.
 */
#include "machine/machine.h"
#include "machine/trace_format.h"

namespace qa98::pc98 {

TextCell Machine::textCell(int row, int column) const {
  if (row < 0 || row >= kTextRows || column < 0 || column >= kTextColumns) return {};
  return text_.cell(row, column);
}

void Machine::consoleWriteBytes(ConsoleHandle handle, std::string_view bytes) {
  beginService();
  if (isTracing()) {
    trace(formatTraceText("write %d ", static_cast<int>(handle)) + quoteTraceBytes(bytes));
  }
  takeBreakIfNext();
  const auto put = [&](std::uint8_t byte) {
    spendNanoseconds(kConsoleByteNanoseconds);
    if (console_.put(byte) == ConsoleEffect::bell) recordBell();
  };
  for (char character : bytes) {
    // Text mode: a line feed goes out as carriage return and line feed.
    if (character == '\n') put('\r');
    put(static_cast<std::uint8_t>(character));
  }
  screenChanged();
  timeAdvanced();
}

}  // namespace qa98::pc98
