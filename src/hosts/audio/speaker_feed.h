#pragma once
// The buzzer on a sound output that plays queued samples (SDL's audio queue in the window,
// Web Audio in the page): the square wave of the machine's buzzer edges, shaped like a small
// piezo, queued as virtual time moves on. Within a burst of sound every edge keeps its exact
// sample; a short cushion of silence goes in front whenever the queue has run dry, so that
// the output never starves in the middle of a tone between the pacing's frame-sized steps.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "hosts/audio/buzzer_recording.h"
#include "hosts/audio/buzzer_wave.h"
#include "hosts/audio/piezo_filter.h"

namespace qa98::host {

// Where the shaped samples go: 16-bit mono at the feed's sample rate.
class SoundQueue {
 public:
  virtual ~SoundQueue() = default;
  // Samples queued and not yet played.
  virtual std::size_t queuedSamples() const = 0;
  // Plays the samples after those already queued.
  virtual void enqueue(std::span<const std::int16_t> samples) = 0;
};

enum class Synchronisation { realTime, unsynchronised };

class SpeakerFeed {
 public:
  static constexpr int kSampleRate = BuzzerWave::kDefaultSampleRate;
  // Silence in front of a burst that starts on an empty queue, unless the output asks for
  // another length.
  static constexpr std::size_t kCushionSamples = kSampleRate / 20;
  // More than this queued means virtual time has run ahead of the output; sound beyond it is
  // dropped instead of piling up late.
  static constexpr std::size_t kMaximumQueuedSamples = kSampleRate / 2;

  explicit SpeakerFeed(double gain, std::size_t cushionSamples = kCushionSamples);

  // Plays the events up to their virtual time. While virtual time runs unsynchronised from
  // real time (turbo, fast-forward, or nobody listening) nothing is queued: only the buzzer's
  // state is followed.
  void play(const BuzzerEvents& events, Synchronisation synchronisation, SoundQueue& queue);
  // Plays the rest of a ringing bell now: virtual time stands still while the program waits
  // for a key, and the bell must not hang until it moves again.
  void finishBell(SoundQueue& queue);

 private:
  void shapeAndQueue(SoundQueue& queue);

  BuzzerWave wave_;
  PiezoFilter filter_;
  std::vector<std::int16_t> plain_;
  std::vector<std::int16_t> shaped_;
  std::vector<std::int16_t> cushion_;
};

}  // namespace qa98::host
