#pragma once
// The program's only door to the machine. Everything under src/flow, src/content and
// src/present reaches the screen, the keyboard, the ports, the clock and the disk through
// these calls and nothing else. They act on the machine bound with MachineBinding; calling
// one with no machine bound stops the process with a message naming the service.
//
// Virtual time: a busy loop costs its counts (advanceClock), a port write 1 µs and a console
// byte 40 µs; every other service is free. Drawing services, port writes and the clock give
// the host a chance to show a frame and keep pace with real time.
//
// Every service call may also take a pending console break (Ctrl-C): when a break is waiting
// and the program takes or checks for a key, writes to the console or reads a long file, the
// installed break handler runs and never returns into the caller.

#include <cstdint>
#include <string_view>

namespace qa98 {

// ---- Graphics screen ----------------------------------------------------------------------

// 85: 16-colour mode, palette loaded, draw and shown page 0, page 0 and text cleared
// (the first call also hides the function-key row and selects 25 lines).
// -1: back to the text default.
// Other modes change nothing.
void setVideoMode(int mode);
// 0 hides the text cursor, any other value shows it.
void showTextCursor(int visible);
// The page (0 or 1) that setPixel, drawRectangle, clearScreen(0) and the plane memory of
// drawPagePlanes reach from now on; other values change nothing. Nothing on screen changes.
void setDrawPage(int page);
// The page (0 or 1) displayed behind the text screen from now on; other values change nothing.
// Drawing goes on to the drawing page whichever page is shown.
void setShownPage(int page);
// The colour, 0..15 through the palette, of later setPixel and drawRectangle calls; only the
// low four bits of the value count.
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
// pattern blit). The page counts as changed, whole, at the next service call; write through
// them before it, and ask again for later writes.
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

// DOS function 08h: one character 0..255, no echo; blocks until a key is typed. A console
// break at the head of the queue is taken instead of returning.
int waitKey();
// DOS function 0Bh: non-zero while a character waits in the type-ahead queue. The host may
// type keys that arrived meanwhile before the answer; a console break at the head of the queue
// is taken instead of answering.
int keyWaiting();

// Port 0x41 (keyboard data) reads the key number of the last key the keyboard received (the
// ESC key's is 0); every other port reads 0xFF, as an unconnected bus does.
std::uint8_t readPort(std::uint16_t port);
// Port 0x37 (the system port's bit set/reset register): 6 starts the buzzer, 7 stops it. Writes
// to other ports, and other values, are ignored. Each write costs 1 µs of virtual time.
void writePort(std::uint16_t port, std::uint8_t value);

// The console break handler; called when a pending Ctrl-C is taken. Must not return: if it
// does, or none is installed, the machine ends the run itself.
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
// DOS 4Eh / 4Fh on the machine's disk (the volume the app gives it): 0 when a file was found,
// else the DOS error code. Only ordinary files with 8.3 names are listed, whatever the
// attributes ask; names keep their case on disk.
int findFirstFile(const char* pattern, int attributes, FindRecord& record);
int findNextFile(FindRecord& record);

// Raw byte reading of a file of the machine's disk, by its name alone. openFile gives -1 when it
// cannot be opened; readByte gives 0..255, or -1 at the end of the file or for a handle that is
// not open; closing a handle that is not open does nothing. Reading costs no virtual time. Only
// an ordinary file opens, and opening never blocks. Every 64 KiB read, a pending console break
// (an interrupt signal, Ctrl-C) is taken, so no read holds the run.
int openFile(const char* name);
int readByte(int handle);
void closeFile(int handle);

}  // namespace qa98
