#include "hosts/audio/buzzer_recording.h"

#include <cstdio>

#include "common/escaped_text.h"

namespace qa98::host {

namespace {
// Write about every second of sound: often enough to lose little if the process is killed,
// seldom enough to cost nothing.
constexpr std::size_t kFlushSamples = BuzzerWave::kDefaultSampleRate;
}  // namespace

void takeBuzzerEvents(pc98::Machine& machine, BuzzerEvents& events) {
  machine.takeBuzzerEdges(events.edges);
  machine.takeBells(events.bells);
  events.nowNanoseconds = machine.virtualNanoseconds();
}

void renderBuzzerEvents(BuzzerWave& wave, const BuzzerEvents& events,
                        std::vector<std::int16_t>& samples) {
  // Both lists are in time order; merge them. At equal times the edge comes first, so a bell
  // rung while the port sounds still restarts nothing.
  std::size_t edge = 0;
  std::size_t bell = 0;
  while (edge < events.edges.size() || bell < events.bells.size()) {
    const bool takeEdge = bell == events.bells.size() ||
                          (edge < events.edges.size() &&
                           events.edges[edge].nanoseconds <= events.bells[bell].nanoseconds);
    if (takeEdge) {
      wave.renderUntil(events.edges[edge].nanoseconds, samples);
      wave.setPortState(events.edges[edge].state);
      ++edge;
    } else {
      wave.renderUntil(events.bells[bell].nanoseconds, samples);
      wave.ringBell(events.bells[bell].nanoseconds);
      ++bell;
    }
  }
  wave.renderUntil(events.nowNanoseconds, samples);
}

BuzzerRecording::BuzzerRecording(std::uint64_t maximumSamples)
    : wave_(BuzzerWave::kDefaultSampleRate, kAmplitude), writer_(maximumSamples) {}

BuzzerRecording::~BuzzerRecording() {
  // A bell rung just before the end (a fatal stop's message) is heard out in full.
  if (writer_.isOpen()) wave_.renderRemainingBell(pending_);
  flush();
}

bool BuzzerRecording::open(const std::filesystem::path& path, std::string& error) {
  path_ = path.string();
  return writer_.open(path, wave_.sampleRate(), error);
}

void BuzzerRecording::record(const BuzzerEvents& events) {
  if (!writer_.isOpen()) return;
  renderBuzzerEvents(wave_, events, pending_);
  if (pending_.size() >= kFlushSamples) flush();
}

void BuzzerRecording::flush() {
  if (pending_.empty() || !writer_.isOpen()) return;
  // A failed or full file is closed by the writer, so this is said once.
  if (!writer_.append(pending_)) {
    if (writer_.reachedLimit()) {
      std::fprintf(stderr, "qa98: %s holds all a WAV file can (4 GB); the recording stops here\n",
                   escapedForTerminal(path_).c_str());
    } else {
      std::fprintf(stderr, "qa98: cannot write %s; the recording stops here\n",
                   escapedForTerminal(path_).c_str());
    }
  }
  pending_.clear();
}

}  // namespace qa98::host
