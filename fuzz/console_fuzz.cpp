// Any bytes written to the console leave a screen within its bounds and a cursor on it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "machine/machine.h"
#include "machine/text_snapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qa98::pc98::Machine machine;
  // The first byte picks the starting mode, so both the reset screen (function-key row shown)
  // and the program's screen are covered.
  if (size > 0 && (data[0] & 1)) machine.setVideoMode(85);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Written in two pieces, so sequences and Shift-JIS pairs are split across calls too.
  const std::size_t middle = size / 2;
  machine.consoleWriteBytes(qa98::ConsoleHandle::standardError, bytes.substr(0, middle));
  machine.consoleWriteBytes(qa98::ConsoleHandle::standardOutput, bytes.substr(middle));
  const auto& screen = machine.textScreen();
  if (machine.cursorRow() < 0 || machine.cursorRow() >= screen.usableRows() ||
      machine.cursorColumn() < 0 || machine.cursorColumn() >= qa98::pc98::kTextColumns) {
    std::abort();
  }
  const std::string text = qa98::pc98::textSnapshotRows(screen);
  std::size_t lines = 0;
  for (char character : text) lines += character == '\n';
  if (lines != qa98::pc98::kTextRows) std::abort();
  return 0;
}
