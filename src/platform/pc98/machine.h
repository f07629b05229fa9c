#pragma once
// The emulated PC-98: graphics and text VRAM, the console, the keyboard queue and its port,
// the buzzer port, the virtual clock, the DOS file functions and the break handler. The
// services of platform/services.h act on the machine bound with MachineBinding; a host
// drives the outside of it (keys in; picture, buzzer edges and time out).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/pc98/console.h"
#include "platform/pc98/file_search.h"
#include "platform/pc98/file_table.h"
#include "platform/pc98/graphics_screen.h"
#include "platform/pc98/host.h"
#include "platform/pc98/key_queue.h"
#include "platform/pc98/text_screen.h"
#include "platform/pc98/trace_sink.h"
#include "platform/services.h"

namespace qa98::pc98 {

// The composed picture: 640 × 400 pixels, three bytes (R, G, B) each, rows top down.
inline constexpr std::size_t kComposedRgbBytes = std::size_t{kScreenWidth} * kScreenHeight * 3;

enum class BuzzerState { silent, sounding };

struct BuzzerEdge {
  std::uint64_t nanoseconds;  // virtual time of the change
  BuzzerState state;
};

struct BellEvent {
  std::uint64_t nanoseconds;
};

// Thrown when a console break is taken and no handler ends the program: none is installed,
// or the installed one returned.
struct ProgramTerminated {};

// Virtual time that the machine's own work costs (see docs/timing.md).
inline constexpr std::uint64_t kPortWriteNanoseconds = 1'000;
inline constexpr std::uint64_t kConsoleByteNanoseconds = 40'000;
inline constexpr double kDefaultCountNanoseconds = 5'000.0;
inline constexpr double kMaxCountNanoseconds = 1'000'000.0;
// File reads cost no time and give the host no frame: every so many bytes read, the machine
// asks its host for a pending break (Host::takePendingBreak), so that a long read can be
// stopped.
inline constexpr std::uint64_t kBreakPollBytes = 64 * 1024;

class Machine {
 public:
  // `disk` is the host directory that the machine's file search and file reads see, as a
  // drive of its own; the process's current directory is never changed.
  explicit Machine(std::filesystem::path disk = std::filesystem::path("."));
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;
  ~Machine();

  // ---- Services (platform/services.h) ----
  void setVideoMode(int mode);
  void showTextCursor(int visible);
  void setDrawPage(int page);
  void setShownPage(int page);
  void setDrawColour(int colour);
  void setPixel(int x, int y);
  void drawRectangle(int control, int x1, int y1, int x2, int y2);
  void clearScreen(int what);
  PlaneMemory drawPagePlanes();
  void consoleWriteBytes(ConsoleHandle handle, std::string_view bytes);
  int waitKey();
  int keyWaiting();
  std::uint8_t readPort(std::uint16_t port);
  void writePort(std::uint16_t port, std::uint8_t value);
  void installBreakHandler(BreakHandler handler);
  void advanceClock(std::uint32_t counts);
  int findFirstFile(const char* pattern, int attributes, FindRecord& record);
  int findNextFile(FindRecord& record);
  int openFile(const char* name);
  int readByte(int handle);
  void closeFile(int handle);

  // ---- Host side ----
  void attachHost(Host* host) { host_ = host; }
  const std::filesystem::path& disk() const { return disk_; }
  // A key into the type-ahead queue; into a full queue it is dropped with a bell.
  void typeKey(std::uint8_t code, std::uint8_t scanCode);
  // Ctrl-C: the break handler runs when the program reaches it in the queue.
  void typeBreak();
  int keyQueueSize() const { return keys_.size(); }
  void clearKeyQueue() { keys_.clear(); }

  std::uint64_t virtualCounts() const { return counts_; }
  std::uint64_t virtualNanoseconds() const { return nanoseconds_; }
  // Held to 0..kMaxCountNanoseconds (0: busy loops take no time); NaN is ignored.
  void setCountNanoseconds(double nanoseconds);
  double countNanoseconds() const { return countNanoseconds_; }

  BuzzerState buzzerState() const { return buzzer_; }
  std::vector<BuzzerEdge> takeBuzzerEdges();
  std::vector<BellEvent> takeBells();

  // The shown graphics page with the text screen in front; the cursor is not drawn.
  void composeRgb(std::span<std::uint8_t, kComposedRgbBytes> picture) const;
  // Changes whenever anything visible may have changed.
  std::uint64_t screenGeneration() const;

  // ---- State for snapshots and tests ----
  TextCell textCell(int row, int column) const;  // 0-based; outside the screen a blank
  int cursorRow() const { return text_.cursorRow(); }
  int cursorColumn() const { return text_.cursorColumn(); }
  bool isCursorVisible() const { return text_.isCursorVisible(); }
  const TextScreen& textScreen() const { return text_; }
  int shownPage() const { return graphics_.shownPage(); }
  int drawPage() const { return graphics_.drawPage(); }
  int pixel(int page, int x, int y) const { return graphics_.pixel(page, x, y); }
  const Palette& palette() const { return graphics_.palette(); }
  bool isGraphicsDisplayOn() const { return graphics_.isDisplayOn(); }

  void setTraceSink(TraceSink* sink);
  // A host's own event in the trace ("key ret", "snapshot 0001"), after the virtual time.
  void traceHostEvent(std::string_view text);

 private:
  // Run at the start of every service: notices plane writes made since the last one.
  void beginService();
  void screenChanged();
  void timeAdvanced();
  void spendNanoseconds(std::uint64_t nanoseconds);
  [[noreturn]] void takeBreak();
  void takeBreakIfNext();
  // Between the bytes of a long read: a break at the head of the queue or one the host has.
  void pollForBreakWhileReading();
  void recordBell();
  void trace(std::string_view text);
  void notePlaneWrites();
  void flushReadRun();
  // The machine itself changed a page's contents: not plane writes of the program.
  void pageRewritten(int page);

  GraphicsScreen graphics_;
  TextScreen text_;
  Console console_{text_};
  KeyQueue keys_;
  std::filesystem::path disk_;
  FileSearch fileSearch_{disk_};
  FileTable files_{disk_};
  Host* host_ = nullptr;
  BreakHandler breakHandler_ = nullptr;
  bool firstSixteenColourMode_ = true;
  bool inBreakHandler_ = false;

  std::uint64_t counts_ = 0;
  std::uint64_t nanoseconds_ = 0;
  double countNanoseconds_ = kDefaultCountNanoseconds;
  double fractionalNanoseconds_ = 0.0;

  BuzzerState buzzer_ = BuzzerState::silent;
  std::vector<BuzzerEdge> buzzerEdges_;
  std::vector<BellEvent> bells_;

  mutable std::uint64_t generation_ = 0;
  // The page whose planes were handed out by drawPagePlanes, or -1; writes through them are
  // found by comparing with a copy.
  int planesPage_ = -1;
  mutable std::unique_ptr<Page> displayShadow_;
  std::unique_ptr<Page> traceShadow_;
  TraceSink* traceSink_ = nullptr;
  // Consecutive readByte calls on one handle, traced as one line.
  struct ReadRun {
    int handle = -1;
    std::uint64_t count = 0;  // a file may hold more bytes than an int counts
    bool reachedEnd = false;
  } readRun_;
  std::uint64_t bytesSinceBreakPoll_ = 0;
};

}  // namespace qa98::pc98
