/*
 * Passes each service call unchanged to the machine returned by boundMachine(). The only work done
 * here is printf-style formatting for consoleWrite, which then goes out through consoleWriteBytes
 * like any other console output. The binding must therefore be in place before any of these calls
 * is made.
 */
#include "platform/services.h"

#include <cstdarg>
#include <cstdio>

#include "platform/machine_binding.h"
#include "platform/pc98/machine.h"

namespace qa98 {

void setVideoMode(int mode) {
  boundMachine().setVideoMode(mode);
}
void showTextCursor(int visible) {
  boundMachine().showTextCursor(visible);
}
void setDrawPage(int page) {
  boundMachine().setDrawPage(page);
}
void setShownPage(int page) {
  boundMachine().setShownPage(page);
}
void setDrawColour(int colour) {
  boundMachine().setDrawColour(colour);
}
void setPixel(int x, int y) {
  boundMachine().setPixel(x, y);
}
void drawRectangle(int control, int x1, int y1, int x2, int y2) {
  boundMachine().drawRectangle(control, x1, y1, x2, y2);
}
void clearScreen(int what) {
  boundMachine().clearScreen(what);
}
PlaneMemory drawPagePlanes() {
  return boundMachine().drawPagePlanes();
}

// This is the single console output path: consoleWrite also ends here.
void consoleWriteBytes(ConsoleHandle handle, std::string_view bytes) {
  boundMachine().consoleWriteBytes(handle, bytes);
}

void consoleWrite(ConsoleHandle handle, const char* format, ...) {
  // The 1024-byte buffer lives on the stack, so formatted output is limited to 1023 bytes plus the
  // terminator.
  char buffer[1024];
  va_list arguments;
  va_start(arguments, format);
  // vsnprintf returns the length the full output would have had, which can exceed the buffer. A
  // negative value signals a formatting error, and then nothing is written.
  int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  if (length < 0) return;
  // Clamps to the bytes actually stored: a 1500-byte result writes only its first 1023 bytes,
  // without the terminator.
  if (length >= static_cast<int>(sizeof buffer)) length = sizeof buffer - 1;
  consoleWriteBytes(handle, std::string_view(buffer, static_cast<std::size_t>(length)));
}

int waitKey() {
  return boundMachine().waitKey();
}
int keyWaiting() {
  return boundMachine().keyWaiting();
}
std::uint8_t readPort(std::uint16_t port) {
  return boundMachine().readPort(port);
}
void writePort(std::uint16_t port, std::uint8_t value) {
  boundMachine().writePort(port, value);
}
void installBreakHandler(BreakHandler handler) {
  boundMachine().installBreakHandler(handler);
}
void advanceClock(std::uint32_t counts) {
  boundMachine().advanceClock(counts);
}
int findFirstFile(const char* pattern, int attributes, FindRecord& record) {
  return boundMachine().findFirstFile(pattern, attributes, record);
}
int findNextFile(FindRecord& record) {
  return boundMachine().findNextFile(record);
}
int openFile(const char* name) {
  return boundMachine().openFile(name);
}
int readByte(int handle) {
  return boundMachine().readByte(handle);
}
void closeFile(int handle) {
  boundMachine().closeFile(handle);
}

}  // namespace qa98
