#pragma once
// The emulated PC-98: graphics and text VRAM, the console, the keyboard queue and its port,
// the buzzer port, the virtual clock, the DOS file functions and the break handler. The
// services of machine/services.h act on the machine bound with MachineBinding; a host
// drives the outside of it (keys in; picture, buzzer edges and time out).

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "machine/console.h"
#include "machine/file_search.h"
#include "machine/host.h"
#include "machine/private/file_table.h"
#include "machine/private/graphics_screen.h"
#include "machine/private/key_queue.h"
#include "machine/services.h"
#include "machine/text_screen.h"
#include "machine/trace_sink.h"
#include "machine/volume.h"

namespace qa98::pc98 {

// The composed picture: 640 × 400 pixels, three bytes (R, G, B) each, rows top down.
inline constexpr std::size_t kComposedRgbBytes = std::size_t{kScreenWidth} * kScreenHeight * 3;
inline constexpr std::size_t kScreenPixels = std::size_t{kScreenWidth} * kScreenHeight;
// Text rows are 16 pixel lines of the picture each.
inline constexpr int kTextRowPixelLines = kScreenHeight / kTextRows;
using TextRowSet = std::bitset<kTextRows>;
inline constexpr TextRowSet kAllTextRows{(1ULL << kTextRows) - 1};

// Where the 8-bit channels go in a 32-bit pixel, and the bits that make it opaque.
struct PixelFormat {
  int redShift = 16;
  int greenShift = 8;
  int blueShift = 0;
  std::uint32_t opaque = 0;
};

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
  // `disk` is what the machine's file search and file reads see, as a drive of its own (a
  // directory of the host, a folder of a disk image or an archive, as the app chose); without
  // one the disk holds no files.
  explicit Machine(std::unique_ptr<Volume> disk = nullptr);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;
  ~Machine();

  // ---- Services (machine/services.h) ----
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
  Volume& disk() { return *disk_; }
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

  BuzzerState buzzerState() const { return buzzer_; }
  // The edges and bells since the last take, moved into the caller's vector (cleared first):
  // the two vectors trade places, so neither gives up its memory and taking allocates nothing.
  void takeBuzzerEdges(std::vector<BuzzerEdge>& edges);
  void takeBells(std::vector<BellEvent>& bells);
  // Forgets them, for a host with nothing to play them on.
  void dropBuzzerEvents() {
    buzzerEdges_.clear();
    bells_.clear();
  }

  // The shown graphics page with the text screen in front; the cursor is not drawn.
  void composeRgb(std::span<std::uint8_t, kComposedRgbBytes> picture) const;
  // The same for the pixel lines of the text rows in `rows` only; the rest of `picture` is
  // left as it is.
  void composeRgbRows(std::span<std::uint8_t, kComposedRgbBytes> picture, TextRowSet rows) const;
  // The same in 32-bit pixels, each `format.opaque | red << format.redShift | ...`, as a
  // texture of the host's display holds them: no conversion between the two.
  void composePixelRows(std::span<std::uint32_t, kScreenPixels> picture, const PixelFormat& format,
                        TextRowSet rows) const;

  // Changes whenever anything visible may have changed, the cursor included.
  std::uint64_t screenGeneration() const { return generation_; }
  // Generations of the parts of the picture, each moving on with every change the machine
  // makes to its part. Hosts keep the generations they drew and draw again only what moved on
  // (see ShownGenerations). A text row's moves on with the console and clears.
  std::uint64_t textRowGeneration(int row) const { return text_.rowGeneration(row); }
  // The graphics behind the text as a whole: the shown page's contents (drawing calls, clears,
  // and writes through handed-out planes, counted at the next service call), which page is
  // shown, the palette, the display on or off.
  std::uint64_t graphicsGeneration() const;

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
  // Run at the start of every service: takes the handed-out planes back, and with a trace
  // writes out a pending run of reads. Inline, as the busy loops' services call it a million
  // times a run with nothing to do.
  void beginService() {
    if (traceSink_ != nullptr || planesPage_ >= 0) beginServiceWithWork();
  }
  void beginServiceWithWork();
  void screenChanged();
  void timeAdvanced();
  void spendNanoseconds(std::uint64_t nanoseconds);
  [[noreturn]] void takeBreak();
  void takeBreakIfNext();
  // Between the bytes of a long read: a break at the head of the queue or one the host has.
  void pollForBreakWhileReading();
  void recordBell();
  bool isTracing() const { return traceSink_ != nullptr; }
  // One trace line; callers that build its text do so only while tracing.
  void trace(std::string_view text);
  // A trace line from a printf format, formatted only while tracing: the services run far
  // more often untraced, and must not pay for text nobody reads.
  void traceFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The planes handed out are the program's only until the next service: their page counts as
  // changed, whole, and with a trace the writes through them are found by one comparison.
  void takeBackPlanes();
  void tracePlaneWrites(int page);
  // Makes the page's trace copy match the page, copying only when it does not.
  void keepTraceShadow(int page);
  void flushReadRun();
  // The machine changed a page's contents, or how the graphics are shown.
  void pageChanged(int page);
  void displayChanged();

  GraphicsScreen graphics_;
  TextScreen text_;
  Console console_{text_};
  KeyQueue keys_;
  std::unique_ptr<Volume> disk_;
  FileSearch fileSearch_{*disk_};
  FileTable files_{*disk_};
  Host* host_ = nullptr;
  BreakHandler breakHandler_ = nullptr;
  bool firstSixteenColourMode_ = true;
  bool inBreakHandler_ = false;

  std::uint64_t counts_ = 0;
  std::uint64_t nanoseconds_ = 0;
  double countNanoseconds_ = kDefaultCountNanoseconds;
  // The count's length when it is a whole number of nanoseconds (the default), else 0: busy
  // loops then cost integer arithmetic alone, with the very same result.
  std::uint64_t wholeCountNanoseconds_ = static_cast<std::uint64_t>(kDefaultCountNanoseconds);
  double fractionalNanoseconds_ = 0.0;

  BuzzerState buzzer_ = BuzzerState::silent;
  std::vector<BuzzerEdge> buzzerEdges_;
  std::vector<BellEvent> bells_;

  std::uint64_t generation_ = 0;
  // One counter numbers every change of the pages and of the display.
  std::uint64_t lastStamp_ = 0;
  std::array<std::uint64_t, kPageCount> pageGenerations_{};
  std::uint64_t displayGeneration_ = 0;
  // The page whose planes were handed out by drawPagePlanes until the next service, or -1.
  int planesPage_ = -1;
  // While tracing: a copy of each page as it was when its planes were last handed out or
  // compared, and the page generation it matches; copied again only when the machine drew on
  // the page since, so a run of blits copies nothing.
  std::array<std::unique_ptr<Page>, kPageCount> traceShadows_;
  std::array<std::uint64_t, kPageCount> traceShadowGenerations_{};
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
