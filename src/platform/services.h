#pragma once
// The program's only door to the machine. Everything under src/flow, src/content and
// src/present reaches the screen, the keyboard, the ports, the clock and the disk through
// these calls and nothing else. They act on the machine bound with MachineBinding.
//
// Every service call may also take a pending console break (Ctrl-C): when a break is waiting
// and the program takes a key or writes to the console, the installed break handler runs and
// never returns into the caller.

#include <cstdint>
#include <string_view>

namespace qa98 {

// ---- Graphics screen ----------------------------------------------------------------------

// 85: 16-colour mode, palette loaded, draw and shown page 0, page 0 and text cleared
// (the first call also hides the function-key row and selects 25 lines).
// -1: back to the text default.
void setVideoMode(int mode);
void showTextCursor(int visible);
void setDrawPage(int page);
void setShownPage(int page);
void setDrawColour(int colour);
// One pixel in the drawing colour; outside 0..639 × 0..399 it is dropped.
void setPixel(int x, int y);
// control 2: one-pixel outline, 3: filled; corners inclusive, in any order, clipped.
void drawRectangle(int control, int x1, int y1, int x2, int y2);
// 0: drawing page to colour 0 and the whole text screen; 4: text screen only.
// Both put the text cursor home.
void clearScreen(int what);

inline constexpr int kPlaneBytes = 32000;
// The four planes of the drawing page, for writes that bypass the drawing calls (the
// pattern blit). Valid until the next setDrawPage or setVideoMode.
struct PlaneMemory {
  std::uint8_t* plane[4];
};
PlaneMemory drawPagePlanes();

// ---- Console, keyboard, ports -------------------------------------------------------------

// DOS handles that reach the console: both are the console, as on the machine.
enum class ConsoleHandle : int { standardOutput = 1, standardError = 2 };

// Writes bytes to the console; "\n" goes out as CR LF. On the screen when it returns.
void consoleWriteBytes(ConsoleHandle handle, std::string_view bytes);
// printf-style with %d, %s and %c, formatted into a fixed buffer (no allocation).
void consoleWrite(ConsoleHandle handle, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// DOS function 08h: one character 0..255, no echo; blocks until a key is typed.
int waitKey();
// DOS function 0Bh: non-zero while a character waits in the type-ahead queue.
int keyWaiting();

std::uint8_t readPort(std::uint16_t port);
void writePort(std::uint16_t port, std::uint8_t value);

// The console break handler; called when a pending Ctrl-C is taken. Must not return.
using BreakHandler = void (*)();
void installBreakHandler(BreakHandler handler);

// ---- Clock --------------------------------------------------------------------------------

// A busy loop has just run `counts` iterations: virtual time moves on by that many counts.
void advanceClock(std::uint32_t counts);

// ---- DOS file search and raw file reading -------------------------------------------------

// DOS's 43-byte find record; bytes 30..42 hold the found name, NUL-terminated.
struct FindRecord {
  std::uint8_t bytes[43];
};
inline constexpr int kFindNameOffset = 30;
inline constexpr int kDosNoMoreFiles = 18;
// DOS 4Eh / 4Fh on the current directory: 0 when a file was found, else the DOS error code.
int findFirstFile(const char* pattern, int attributes, FindRecord& record);
int findNextFile(FindRecord& record);

// Raw byte reading of a file in the current directory. openFile gives -1 when it cannot be
// opened; readByte gives 0..255, or -1 at the end of the file.
int openFile(const char* name);
int readByte(int handle);
void closeFile(int handle);

}  // namespace qa98
