#pragma once
// The buzzer on the speakers: the square wave of the machine's buzzer edges, shaped like a
// small piezo, queued to SDL's audio device as virtual time moves on. Within a burst of sound
// every edge keeps its exact sample; one device buffer of silence is put in front whenever the
// queue has run dry, so the device does not starve in the middle of a tone and the first click
// still starts within a buffer of its edge.
//
// While the buzzer is silent and everything queued has played, the device is closed: SDL 2
// keeps a paused device's thread waking for every buffer (about 90 times a second), so only
// closing lets an idle qa98 sleep. The next sound opens it again; both happen on silence, so
// neither clicks.

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/host/audio/buzzer_recording.h"
#include "platform/host/audio/buzzer_wave.h"
#include "platform/host/audio/piezo_filter.h"

namespace qa98::host {

enum class Synchronisation { realTime, unsynchronised };

class SpeakerOutput {
 public:
  // Opens the default audio device. Without one, prints one warning on stderr and returns
  // null: the run goes on silent.
  static std::unique_ptr<SpeakerOutput> open(int volumePercent);
  ~SpeakerOutput();
  SpeakerOutput(const SpeakerOutput&) = delete;
  SpeakerOutput& operator=(const SpeakerOutput&) = delete;

  // Plays the events up to their virtual time. While virtual time runs unsynchronised from
  // real time (turbo, fast-forward) nothing is played, only the buzzer's state is followed.
  void play(const BuzzerEvents& events, Synchronisation synchronisation);
  // Plays the rest of a ringing bell now: virtual time stands still while the program waits
  // for a key, and the bell must not hang until it moves again.
  void finishBell();
  // Drops what is queued: the sound was switched off.
  void silence();
  // Closes the device once the buzzer has been silent and the queue empty for a moment. Call it
  // now and then, also while the program waits for a key.
  void closeWhenQuiet();
  // Milliseconds until closeWhenQuiet may have something to do; -1 while the device is closed.
  int millisecondsUntilQuietCheck() const;
  bool isDeviceOpen() const { return device_ != 0; }

 private:
  using Clock = std::chrono::steady_clock;
  SpeakerOutput(SDL_AudioDeviceID device, int sampleRate, double gain);
  void queue(std::vector<std::int16_t>& samples);
  void closeDevice();

  SDL_AudioDeviceID device_;
  Clock::time_point lastSound_;
  BuzzerWave wave_;
  PiezoFilter filter_;
  std::vector<std::int16_t> plain_;
  std::vector<std::int16_t> shaped_;
};

}  // namespace qa98::host
