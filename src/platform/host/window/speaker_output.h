#pragma once
// The buzzer on the speakers through SDL's audio queue: the shared feed
// (audio/speaker_feed.h) shapes the machine's buzzer into samples, this queues them to the
// default audio device.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>

#include "platform/host/audio/speaker_feed.h"

namespace qa98::host {

class SpeakerOutput final : private SoundQueue {
 public:
  // Opens the default audio device. Without one, prints one warning on stderr and returns
  // null: the run goes on silent.
  static std::unique_ptr<SpeakerOutput> open(int volumePercent);
  ~SpeakerOutput() override;
  SpeakerOutput(const SpeakerOutput&) = delete;
  SpeakerOutput& operator=(const SpeakerOutput&) = delete;

  // See SpeakerFeed::play and SpeakerFeed::finishBell.
  void play(const BuzzerEvents& events, Synchronisation synchronisation) {
    feed_.play(events, synchronisation, *this);
  }
  void finishBell() { feed_.finishBell(*this); }
  // Drops what is queued: the sound was switched off.
  void silence();

 private:
  SpeakerOutput(SDL_AudioDeviceID device, double gain);
  std::size_t queuedSamples() const override;
  void enqueue(std::span<const std::int16_t> samples) override;

  SDL_AudioDeviceID device_;
  SpeakerFeed feed_;
};

}  // namespace qa98::host
