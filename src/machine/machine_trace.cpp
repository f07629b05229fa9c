/*
 * Traces machine services: each line goes to the sink with the virtual time in front, and no text
 * is formatted while no sink is set. A run of reads is gathered in readRun_ and traced as one line
 * when the next working service begins. Writes through handed-out plane memory are found against a
 * per-page shadow copy, which keepTraceShadow takes and takeBackPlanes compares against.
 */
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <utility>

#include "machine/machine.h"
#include "machine/trace_format.h"

namespace qa98::pc98 {

void Machine::setTraceSink(TraceSink* sink) {
  traceSink_ = sink;
  if (sink == nullptr) {
    // Removing the sink frees every shadow. A sink set while planes are out gets a copy at once,
    // so writes from now on are caught.
    for (std::unique_ptr<Page>& shadow : traceShadows_) shadow.reset();
  } else if (planesPage_ >= 0) {
    keepTraceShadow(planesPage_);
  }
}

void Machine::trace(std::string_view text) {
  if (traceSink_ == nullptr) return;
  std::string line = formatTraceTime(nanoseconds_);
  line += ' ';
  line += text;
  traceSink_->traceLine(line);
}

void Machine::traceFormatted(const char* format, ...) {
  if (traceSink_ == nullptr) return;
  std::va_list arguments;
  va_start(arguments, format);
  const std::string text = formatTraceTextV(format, arguments);
  va_end(arguments);
  trace(text);
}

void Machine::traceHostEvent(std::string_view text) {
  beginService();
  trace(text);
}

void Machine::beginServiceWithWork() {
  if (traceSink_ != nullptr) flushReadRun();
  if (planesPage_ >= 0) takeBackPlanes();
}

void Machine::flushReadRun() {
  if (readRun_.handle < 0) return;
  const ReadRun run = std::exchange(readRun_, ReadRun{});
  trace(formatReadRun(run.handle, run.count, run.reachedEnd));
}

void Machine::takeBackPlanes() {
  // planesPage_ goes back to -1 first, so the next service does not take the planes back again.
  const int page = std::exchange(planesPage_, -1);
  if (isTracing()) tracePlaneWrites(page);
  pageChanged(page);
  // tracePlaneWrites has copied each difference, so the shadow equals the page and is stamped
  // current, letting keepTraceShadow skip the next copy.
  if (traceShadows_[page]) traceShadowGenerations_[page] = pageGenerations_[page];
  if (page == graphics_.shownPage()) screenChanged();
}

void Machine::keepTraceShadow(int page) {
  std::unique_ptr<Page>& shadow = traceShadows_[page];
  if (shadow && traceShadowGenerations_[page] == pageGenerations_[page]) return;
  if (!shadow) shadow = std::make_unique<Page>();
  *shadow = graphics_.page(page);
  traceShadowGenerations_[page] = pageGenerations_[page];
}

// Writes through the plane pointers leave no call behind; they show as a difference from the
// copy taken when the planes were handed out. The copy is brought up to date byte by byte as
// the differences are found.
void Machine::tracePlaneWrites(int page) {
  if (!traceShadows_[page]) return;
  const Page& current = graphics_.page(page);
  Page& before = *traceShadows_[page];
  int changed = 0;
  int first = kPlaneSize;
  int last = -1;
  for (int plane = 0; plane < kPlaneCount; ++plane) {
    const std::uint8_t* now = current[plane].data();
    std::uint8_t* was = before[plane].data();
    // Equal planes are skipped whole; only a differing plane is walked byte by byte.
    if (std::memcmp(now, was, kPlaneSize) == 0) continue;
    for (int offset = 0; offset < kPlaneSize; ++offset) {
      if (now[offset] == was[offset]) continue;
      was[offset] = now[offset];
      ++changed;
      first = std::min(first, offset);
      last = std::max(last, offset);
    }
  }
  if (changed == 0) return;
  traceFormatted("planes page %d: %d bytes changed in %d..%d", page, changed, first, last);
}

}  // namespace qa98::pc98
