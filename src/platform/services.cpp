#include "platform/services.h"

#include <cstdarg>
#include <cstdio>

namespace qa98 {

// FIXME: stubs until the emulated machine lands.
void setVideoMode(int) {}
void showTextCursor(int) {}
void setDrawPage(int) {}
void setShownPage(int) {}
void setDrawColour(int) {}
void setPixel(int, int) {}
void drawRectangle(int, int, int, int, int) {}
void clearScreen(int) {}
PlaneMemory drawPagePlanes() {
  static std::uint8_t planes[4][kPlaneBytes];
  return {{planes[0], planes[1], planes[2], planes[3]}};
}
void consoleWriteBytes(ConsoleHandle, std::string_view) {}
void consoleWrite(ConsoleHandle handle, const char* format, ...) {
  char buffer[1024];
  va_list arguments;
  va_start(arguments, format);
  int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  if (length < 0) return;
  if (length >= static_cast<int>(sizeof buffer)) length = sizeof buffer - 1;
  consoleWriteBytes(handle, std::string_view(buffer, static_cast<std::size_t>(length)));
}
int waitKey() { return 0x1b; }
int keyWaiting() { return 0; }
std::uint8_t readPort(std::uint16_t) { return 0; }
void writePort(std::uint16_t, std::uint8_t) {}
void installBreakHandler(BreakHandler) {}
void advanceClock(std::uint32_t) {}
int findFirstFile(const char*, int, FindRecord&) { return kDosNoMoreFiles; }
int findNextFile(FindRecord&) { return kDosNoMoreFiles; }
int openFile(const char*) { return -1; }
int readByte(int) { return -1; }
void closeFile(int) {}

}  // namespace qa98
