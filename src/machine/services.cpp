/*
 * Free functions that forward each service to the machine found by boundMachine. Each passes its
 * own function name, so a call with no machine bound aborts with that name. consoleWrite is the
 * only one with work of its own: it formats on the stack and passes the bytes to
 * consoleWriteBytes, which in turn finds the bound machine.
 */
#include "machine/services.h"

#include <cstdarg>
#include <cstdio>

#include "machine/machine.h"
#include "machine/machine_binding.h"

namespace qa98 {

void setVideoMode(int mode) {
  boundMachine(__func__).setVideoMode(mode);
}
void showTextCursor(int visible) {
  boundMachine(__func__).showTextCursor(visible);
}
void setDrawPage(int page) {
  boundMachine(__func__).setDrawPage(page);
}
void setShownPage(int page) {
  boundMachine(__func__).setShownPage(page);
}
void setDrawColour(int colour) {
  boundMachine(__func__).setDrawColour(colour);
}
void setPixel(int x, int y) {
  boundMachine(__func__).setPixel(x, y);
}
void drawRectangle(int control, int x1, int y1, int x2, int y2) {
  boundMachine(__func__).drawRectangle(control, x1, y1, x2, y2);
}
void clearScreen(int what) {
  boundMachine(__func__).clearScreen(what);
}
PlaneMemory drawPagePlanes() {
  return boundMachine(__func__).drawPagePlanes();
}

void consoleWriteBytes(ConsoleHandle handle, std::string_view bytes) {
  boundMachine(__func__).consoleWriteBytes(handle, bytes);
}

void consoleWrite(ConsoleHandle handle, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // A format of exactly "%c" is passed on as its one byte without vsnprintf. A char argument
  // arrives promoted to int, hence va_arg with int.
  if (format[0] == '%' && format[1] == 'c' && format[2] == '\0') {
    // The typewriter's byte at a time, thousands a presentation: what vsnprintf would give.
    const auto byte = static_cast<char>(va_arg(arguments, int));
    va_end(arguments);
    consoleWriteBytes(handle, std::string_view(&byte, 1));
    return;
  }
  char buffer[1024];
  int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  // A formatting error writes nothing.
  if (length < 0) return;
  // vsnprintf returns the length it would have written, so longer output is cut to the 1023 bytes
  // the buffer holds before its terminating NUL: a 1500-byte result writes 1023.
  if (length >= static_cast<int>(sizeof buffer)) length = sizeof buffer - 1;
  consoleWriteBytes(handle, std::string_view(buffer, static_cast<std::size_t>(length)));
}

int waitKey() {
  return boundMachine(__func__).waitKey();
}
int keyWaiting() {
  return boundMachine(__func__).keyWaiting();
}
std::uint8_t readPort(std::uint16_t port) {
  return boundMachine(__func__).readPort(port);
}
void writePort(std::uint16_t port, std::uint8_t value) {
  boundMachine(__func__).writePort(port, value);
}
void installBreakHandler(BreakHandler handler) {
  boundMachine(__func__).installBreakHandler(handler);
}
void advanceClock(std::uint32_t counts) {
  boundMachine(__func__).advanceClock(counts);
}
int findFirstFile(const char* pattern, int attributes, FindRecord& record) {
  return boundMachine(__func__).findFirstFile(pattern, attributes, record);
}
int findNextFile(FindRecord& record) {
  return boundMachine(__func__).findNextFile(record);
}
int openFile(const char* name) {
  return boundMachine(__func__).openFile(name);
}
int readByte(int handle) {
  return boundMachine(__func__).readByte(handle);
}
void closeFile(int handle) {
  boundMachine(__func__).closeFile(handle);
}

}  // namespace qa98
