/*
 * Writes the machine's trace lines, each led by the virtual time. Before a service or host event
 * is traced, beginService flushes the pending read run and notes writes made through handed-out
 * plane pointers, so those lines come first. Plane writes are found by comparing the handed-out
 * page with a copy. screenGeneration does the same with a copy of its own when that page is the
 * shown one.
 */
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/pc98/machine.h"
#include "platform/pc98/trace_format.h"

namespace qa98::pc98 {

void Machine::setTraceSink(TraceSink* sink) {
  traceSink_ = sink;
  // The old copy is dropped. A new one is taken now if planes are handed out, so only writes made
  // after this point are reported.
  traceShadow_.reset();
  if (sink != nullptr && planesPage_ >= 0) {
    traceShadow_ = std::make_unique<Page>(graphics_.page(planesPage_));
  }
}

void Machine::trace(std::string_view text) {
  if (traceSink_ == nullptr) return;
  std::string line = formatTraceTime(nanoseconds_);
  line += ' ';
  line += text;
  traceSink_->traceLine(line);
}

void Machine::traceHostEvent(std::string_view text) {
  beginService();
  trace(text);
}

void Machine::beginService() {
  if (traceSink_ == nullptr) return;
  flushReadRun();
  notePlaneWrites();
}

void Machine::flushReadRun() {
  if (readRun_.handle < 0) return;
  // The run is reset before it is traced, so the next readByte starts a new run.
  const ReadRun run = std::exchange(readRun_, ReadRun{});
  trace(formatReadRun(run.handle, run.count, run.reachedEnd));
}

// Writes through the plane pointers leave no call behind; they show as a difference from
// the copy taken when the planes were handed out or last compared.
void Machine::notePlaneWrites() {
  if (planesPage_ < 0 || !traceShadow_) return;
  const Page& current = graphics_.page(planesPage_);
  int changed = 0;
  int first = kPlaneSize;
  int last = -1;
  for (int plane = 0; plane < kPlaneCount; ++plane) {
    const std::uint8_t* now = current[plane].data();
    const std::uint8_t* before = (*traceShadow_)[plane].data();
    // Unchanged planes are passed over with one compare; only a changed plane is walked byte by
    // byte.
    if (std::memcmp(now, before, kPlaneSize) == 0) continue;
    for (int offset = 0; offset < kPlaneSize; ++offset) {
      if (now[offset] == before[offset]) continue;
      ++changed;
      // first and last are offsets within a plane, taken over all four planes: one byte changed at
      // 10 in plane 0 and one at 900 in plane 3 read "2 bytes changed in 10..900".
      first = std::min(first, offset);
      last = std::max(last, offset);
    }
  }
  if (changed == 0) return;
  *traceShadow_ = current;
  trace(formatTraceText("planes page %d: %d bytes changed in %d..%d", planesPage_, changed, first,
                        last));
}

std::uint64_t Machine::screenGeneration() const {
  // Only a handed-out page that is also shown can change the picture without a service call. The
  // copy lets this const method notice such writes; the first call only takes the copy and counts
  // one change.
  if (planesPage_ >= 0 && planesPage_ == graphics_.shownPage()) {
    const Page& current = graphics_.page(planesPage_);
    if (!displayShadow_) {
      displayShadow_ = std::make_unique<Page>(current);
      ++generation_;
    } else if (*displayShadow_ != current) {
      *displayShadow_ = current;
      ++generation_;
    }
  }
  return generation_;
}

}  // namespace qa98::pc98
