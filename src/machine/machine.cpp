/*
 * Implements the machine's keyboard, break, port, clock, buzzer and file services. Each service
 * begins with beginService and, where virtual time passes, ends with timeAdvanced, so the host can
 * show frames, pump keys and pace; waitKey instead asks the host to block until a key is typed. A
 * console break, from the key queue or reported by the host during long reads, goes through
 * takeBreak, which runs the installed handler unless it is already running and then throws
 * ProgramTerminated. Buzzer edges and bells are kept with their virtual time until the host takes
 * them.
 */
#include "machine/machine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "machine/trace_format.h"

namespace qa98::pc98 {

namespace {

constexpr std::uint16_t kKeyboardDataPort = 0x41;
constexpr std::uint16_t kSystemPortControl = 0x37;
constexpr std::uint8_t kBuzzerOn = 6;   // clear port C bit 3
constexpr std::uint8_t kBuzzerOff = 7;  // set port C bit 3
// Every port except the keyboard data port reads as this value.
constexpr std::uint8_t kUnconnectedPort = 0xff;
// Events a host never collects are not kept for ever.
constexpr std::size_t kMaxKeptEvents = 1 << 16;

template <typename Event>
void keepBounded(std::vector<Event>& events) {
  // When 65536 events are kept, the oldest 32768 are dropped before the next push, so the vector
  // never holds more than 65536.
  if (events.size() >= kMaxKeptEvents) {
    events.erase(events.begin(), events.begin() + kMaxKeptEvents / 2);
  }
}

// The disk of a machine given none.
class EmptyVolume final : public Volume {
 public:
  std::vector<VolumeEntry> listFiles() override { return {}; }
  // FileTable::open then fails with −1.
  std::unique_ptr<VolumeFile> openFile(std::string_view) override { return nullptr; }
};

}  // namespace

Machine::Machine(std::unique_ptr<Volume> disk)
    : disk_(disk != nullptr ? std::move(disk) : std::make_unique<EmptyVolume>()) {}
Machine::~Machine() = default;

// ---- Keyboard and break -------------------------------------------------------------------

void Machine::typeKey(std::uint8_t code, std::uint8_t scanCode) {
  // The bell is recorded at the current virtual time.
  if (keys_.type(code, scanCode) == TypeResult::droppedQueueFull) recordBell();
}

void Machine::typeBreak() {
  keys_.typeBreak();
}

void Machine::takeBreak() {
  trace("break taken");
  // A break arriving while the handler runs is not handed to it again; the guard clears the flag
  // even when the handler leaves by an exception.
  if (breakHandler_ != nullptr && !inBreakHandler_) {
    inBreakHandler_ = true;
    struct Leave {
      bool& flag;
      ~Leave() { flag = false; }
    } leave{inBreakHandler_};
    breakHandler_();
  }
  // Thrown after the handler returns as well, so a break always ends the program unless the
  // handler leaves some other way.
  throw ProgramTerminated{};
}

void Machine::takeBreakIfNext() {
  // A break is taken only at the head of the queue, after the keys typed before it have been read.
  if (inBreakHandler_ || keys_.isEmpty() || keys_.front().kind != KeyKind::consoleBreak) return;
  keys_.take();
  takeBreak();
}

int Machine::waitKey() {
  beginService();
  // If there is no host, or the host typed nothing, take() gives nothing below and that is treated
  // as a break.
  if (keys_.isEmpty() && host_ != nullptr) host_->waitForKey(*this);
  const std::optional<TypedKey> key = keys_.take();
  // takeBreak never returns, so key is known to hold a character below.
  if (!key || key->kind == KeyKind::consoleBreak) {
    trace("waitKey -> break");
    takeBreak();
  }
  traceFormatted("waitKey -> %d", key->code);
  return key->code;
}

int Machine::keyWaiting() {
  beginService();
  // The host may pump its keyboard here: a program polling for keys must be able to see them.
  timeAdvanced();
  // DOS's check for a key takes a pending console break, as its other console functions do.
  takeBreakIfNext();
  // DOS reports a waiting key as 0xff and none as 0.
  const int waiting = keys_.isEmpty() ? 0 : 0xff;
  traceFormatted("keyWaiting -> %d", waiting);
  return waiting;
}

void Machine::installBreakHandler(BreakHandler handler) {
  beginService();
  trace("installBreakHandler");
  breakHandler_ = handler;
}

// ---- Ports, buzzer, clock -----------------------------------------------------------------

std::uint8_t Machine::readPort(std::uint16_t port) {
  beginService();
  // The last scan code the keyboard received is returned, even after its key has been taken or
  // dropped from a full queue.
  const std::uint8_t value = port == kKeyboardDataPort ? keys_.lastScanCode() : kUnconnectedPort;
  traceFormatted("readPort 0x%02x -> 0x%02x", port, value);
  return value;
}

void Machine::writePort(std::uint16_t port, std::uint8_t value) {
  beginService();
  if (isTracing()) traceFormatted("writePort 0x%02x 0x%02x", port, value);
  // Each port write costs 1 µs of virtual time, whether or not it touches the buzzer.
  spendNanoseconds(kPortWriteNanoseconds);
  if (port == kSystemPortControl && (value == kBuzzerOn || value == kBuzzerOff)) {
    const BuzzerState state = value == kBuzzerOn ? BuzzerState::sounding : BuzzerState::silent;
    // Writing the state the buzzer already has adds no edge.
    if (state != buzzer_) {
      buzzer_ = state;
      keepBounded(buzzerEdges_);
      buzzerEdges_.push_back({nanoseconds_, state});
    }
  }
  timeAdvanced();
}

void Machine::advanceClock(std::uint32_t counts) {
  beginService();
  if (isTracing()) traceFormatted("wait %u", static_cast<unsigned>(counts));
  counts_ += counts;
  if (wholeCountNanoseconds_ != 0 && fractionalNanoseconds_ == 0.0) {
    // What the arithmetic below gives for a whole count length and no carried fraction.
    spendNanoseconds(counts * wholeCountNanoseconds_);
    timeAdvanced();
    return;
  }
  // With 2.5 ns per count, 3 counts give 7.5: 7 ns are spent and 0.5 is carried, so the next
  // single count gives exactly 3.
  const double exact = counts * countNanoseconds_ + fractionalNanoseconds_;
  const double whole = std::floor(exact);
  fractionalNanoseconds_ = exact - whole;
  spendNanoseconds(static_cast<std::uint64_t>(whole));
  timeAdvanced();
}

void Machine::setCountNanoseconds(double nanoseconds) {
  // std::clamp would pass NaN through unchanged.
  if (std::isnan(nanoseconds)) return;
  countNanoseconds_ = std::clamp(nanoseconds, 0.0, kMaxCountNanoseconds);
  const double whole = std::floor(countNanoseconds_);
  // A length of 0 also gives 0 here, so it takes the fractional path, which spends nothing.
  wholeCountNanoseconds_ = whole == countNanoseconds_ ? static_cast<std::uint64_t>(whole) : 0;
}

void Machine::spendNanoseconds(std::uint64_t nanoseconds) {
  nanoseconds_ += nanoseconds;
}

void Machine::timeAdvanced() {
  if (host_ != nullptr) host_->onTimeAdvanced(*this);
}

void Machine::screenChanged() {
  // Hosts compare this against the generation they last drew.
  ++generation_;
}

void Machine::recordBell() {
  keepBounded(bells_);
  bells_.push_back({nanoseconds_});
}

void Machine::takeBuzzerEdges(std::vector<BuzzerEdge>& edges) {
  // The caller's old contents are discarded and its emptied buffer, with its capacity, becomes the
  // machine's new one.
  edges.clear();
  edges.swap(buzzerEdges_);
}

void Machine::takeBells(std::vector<BellEvent>& bells) {
  bells.clear();
  bells.swap(bells_);
}

// ---- Files --------------------------------------------------------------------------------

int Machine::findFirstFile(const char* pattern, int attributes, FindRecord& record) {
  beginService();
  const int result = fileSearch_.findFirst(pattern, attributes, record);
  if (isTracing()) {
    trace("findFirstFile " + quoteTraceBytes(pattern != nullptr ? pattern : "") +
          formatTraceText(" %d -> %d", attributes, result) + foundNameSuffix(result, record));
  }
  return result;
}

int Machine::findNextFile(FindRecord& record) {
  beginService();
  const int result = fileSearch_.findNext(record);
  if (isTracing()) {
    trace(formatTraceText("findNextFile -> %d", result) + foundNameSuffix(result, record));
  }
  return result;
}

int Machine::openFile(const char* name) {
  beginService();
  const int handle = files_.open(name);
  if (isTracing()) {
    trace("openFile " + quoteTraceBytes(name != nullptr ? name : "") +
          formatTraceText(" -> %d", handle));
  }
  return handle;
}

int Machine::readByte(int handle) {
  // Consecutive reads on one handle skip beginService, so while tracing they stay one pending run
  // instead of one trace line each.
  if (readRun_.handle != handle) beginService();
  // The count runs across all handles: every 65536th read polls for a break.
  if (++bytesSinceBreakPoll_ >= kBreakPollBytes) {
    bytesSinceBreakPoll_ = 0;
    pollForBreakWhileReading();
  }
  const int byte = files_.readByte(handle);
  // The run is kept only while tracing; beginService writes it out at the next other service.
  if (traceSink_ != nullptr) {
    readRun_.handle = handle;
    ++readRun_.count;
    if (byte < 0) readRun_.reachedEnd = true;
  }
  return byte;
}

void Machine::pollForBreakWhileReading() {
  // No break is taken while the handler itself is reading.
  if (inBreakHandler_) return;
  // The reads so far go into the trace before the break, as at any other service.
  if (host_ != nullptr && host_->takePendingBreak(*this)) {
    beginService();
    takeBreak();
  }
  // The head of the queue is checked before beginService, so without a break the pending read run
  // stays open.
  if (keys_.isEmpty() || keys_.front().kind != KeyKind::consoleBreak) return;
  beginService();
  takeBreakIfNext();
}

void Machine::closeFile(int handle) {
  beginService();
  traceFormatted("closeFile %d", handle);
  // An unknown or already closed handle is ignored, as slotFor finds no open slot for it.
  files_.close(handle);
}

}  // namespace qa98::pc98
