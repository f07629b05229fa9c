#pragma once
// The buzzer on the speakers: the square wave of the machine's buzzer edges, shaped like a
// small piezo, queued to SDL's audio device as virtual time moves on. Within a burst of sound
// every edge keeps its exact sample; a short cushion of silence is put in front whenever the
// queue has run dry, so the device never starves in the middle of a tone.

#include <SDL.h>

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

 private:
  SpeakerOutput(SDL_AudioDeviceID device, int sampleRate, double gain);
  void queue(std::vector<std::int16_t>& samples);

  SDL_AudioDeviceID device_;
  BuzzerWave wave_;
  PiezoFilter filter_;
  std::vector<std::int16_t> plain_;
  std::vector<std::int16_t> shaped_;
};

}  // namespace qa98::host
