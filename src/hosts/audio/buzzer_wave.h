#pragma once
// The buzzer as a plain square wave on exact samples. The machine stamps every on/off change
// of the buzzer with its virtual time; this turns those changes into samples so that an edge
// at virtual time t lands on the first sample whose time is not before t. The tone starts on
// its high half at every switch-on, so a click's length can be read off the samples.

#include <cstdint>
#include <vector>

#include "machine/machine.h"

namespace qa98::host {

class BuzzerWave {
 public:
  using BuzzerState = pc98::BuzzerState;

  static constexpr int kDefaultSampleRate = 44100;
  static constexpr int kToneHertz = 2000;
  // The bell of the console: about a third of a second of the same tone.
  static constexpr std::uint64_t kBellNanoseconds = 333'000'000;

  BuzzerWave(int sampleRate, std::int16_t amplitude);

  int sampleRate() const { return sampleRate_; }
  // The first sample at or after virtual time `nanoseconds`.
  std::uint64_t sampleAt(std::uint64_t nanoseconds) const;

  // Appends the samples up to (not including) the one at `nanoseconds`, in the present state.
  // A time earlier than what was rendered already appends nothing.
  void renderUntil(std::uint64_t nanoseconds, std::vector<std::int16_t>& samples);

  // Moves on to the sample at `nanoseconds` without rendering anything, for stretches that
  // nobody listens to.
  void skipTo(std::uint64_t nanoseconds);

  // The port switched the buzzer. Call renderUntil with the change's time first.
  void setPortState(BuzzerState state);
  // The console bell rings at `nanoseconds`: the tone sounds for kBellNanoseconds from there,
  // whatever the port says. Call renderUntil with the bell's time first.
  void ringBell(std::uint64_t nanoseconds);

  // Renders the rest of a ringing bell, beyond the present virtual time: for a wait in which
  // virtual time stands still, or the end of the run. Later edges then take effect at once.
  void renderRemainingBell(std::vector<std::int16_t>& samples);

  bool isSounding() const;

 private:
  void renderSamplesUntil(std::uint64_t end, std::vector<std::int16_t>& samples);
  void restartToneIfStarting(bool wasSounding);

  int sampleRate_;
  std::int16_t amplitude_;
  std::uint64_t nextSample_ = 0;
  BuzzerState portState_ = BuzzerState::silent;
  std::uint64_t bellEndSample_ = 0;
  // Phase of the tone in units of 1 / sampleRate_ half periods: a half period ends each time
  // it reaches sampleRate_, which keeps the tone's length exact over any run.
  std::int64_t phase_ = 0;
  bool highHalf_ = true;
};

}  // namespace qa98::host
