#pragma once
// The buzzer on the speakers through SDL's audio queue: the shared feed
// (audio/speaker_feed.h) shapes the machine's buzzer into samples, this queues them to the
// default audio device. A burst that starts on an empty queue gets one device buffer of silence
// in front, so that the first click starts within a buffer of its edge.
//
// While nothing has been queued for a moment and everything queued has played, the device is
// closed: SDL 2 keeps a paused device's thread waking for every buffer (about 90 times a
// second), so only closing lets an idle qa98 sleep. The next sound opens it again; both happen
// on silence, so neither clicks.

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

#include "hosts/audio/speaker_feed.h"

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
  // Closes the device once nothing has been queued for a moment and all of it has played.
  // Call it now and then, also while the program waits for a key.
  void closeWhenQuiet();
  // Milliseconds until closeWhenQuiet may have something to do; -1 while the device is closed.
  int millisecondsUntilQuietCheck() const;
  bool isDeviceOpen() const { return device_ != 0; }

 private:
  using Clock = std::chrono::steady_clock;
  SpeakerOutput(SDL_AudioDeviceID device, double gain);
  std::size_t queuedSamples() const override;
  // Opens the device again where it was closed.
  void enqueue(std::span<const std::int16_t> samples) override;
  void closeDevice();

  SDL_AudioDeviceID device_;
  Clock::time_point lastQueued_;
  SpeakerFeed feed_;
};

}  // namespace qa98::host
