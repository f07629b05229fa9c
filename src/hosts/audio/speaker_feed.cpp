#include "hosts/audio/speaker_feed.h"

#include <algorithm>

namespace qa98::host {

namespace {
// The wave is shaped from its sign only; its level here does not matter.
constexpr std::int16_t kPlainAmplitude = 16384;
}  // namespace

SpeakerFeed::SpeakerFeed(double gain, std::size_t cushionSamples)
    : wave_(kSampleRate, kPlainAmplitude), filter_(kSampleRate, gain), cushion_(cushionSamples) {}

void SpeakerFeed::play(const BuzzerEvents& events, Synchronisation synchronisation,
                       SoundQueue& queue) {
  if (synchronisation == Synchronisation::unsynchronised) {
    // Follow the state without rendering: a fast-forward can cover hours of virtual time.
    for (const pc98::BuzzerEdge& edge : events.edges) wave_.setPortState(edge.state);
    for (const pc98::BellEvent& bell : events.bells) wave_.ringBell(bell.nanoseconds);
    wave_.skipTo(events.nowNanoseconds);
    return;
  }
  plain_.clear();
  renderBuzzerEvents(wave_, events, plain_);
  shapeAndQueue(queue);
}

void SpeakerFeed::finishBell(SoundQueue& queue) {
  plain_.clear();
  wave_.renderRemainingBell(plain_);
  // Let the shaping ring out too, so the end of the bell is not cut off.
  plain_.insert(plain_.end(), static_cast<std::size_t>(filter_.latencySamples()), 0);
  shapeAndQueue(queue);
}

void SpeakerFeed::shapeAndQueue(SoundQueue& queue) {
  if (plain_.empty()) return;
  shaped_.resize(plain_.size());
  filter_.process(plain_, shaped_);
  const std::size_t queued = queue.queuedSamples();
  if (queued == 0) {
    // Nothing is playing: silence need not be queued, and sound gets a cushion in front.
    const bool silent = std::all_of(shaped_.begin(), shaped_.end(),
                                    [](std::int16_t sample) { return sample == 0; });
    if (silent) return;
    queue.enqueue(cushion_);
  } else if (queued > kMaximumQueuedSamples) {
    return;
  }
  queue.enqueue(shaped_);
}

}  // namespace qa98::host
