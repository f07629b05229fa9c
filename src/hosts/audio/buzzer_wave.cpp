/*
 * Turns the buzzer's timed port switches and bell rings into square-wave samples. sampleAt maps a
 * virtual time to a sample index, rounding up. renderSamplesUntil fills from nextSample_ to a
 * given end, writing zeros while silent and alternating plus and minus amplitude while sounding.
 * setPortState and ringBell change only the state, so samples before an event must be rendered
 * first; skipTo moves the cursor without output.
 */
#include "hosts/audio/buzzer_wave.h"

namespace qa98::host {

namespace {
constexpr std::uint64_t kNanosecondsPerSecond = 1'000'000'000;
}

BuzzerWave::BuzzerWave(int sampleRate, std::int16_t amplitude)
    : sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate), amplitude_(amplitude) {}

std::uint64_t BuzzerWave::sampleAt(std::uint64_t nanoseconds) const {
  // Split the product so that runs of many days stay inside 64 bits.
  const std::uint64_t rate = static_cast<std::uint64_t>(sampleRate_);
  const std::uint64_t seconds = nanoseconds / kNanosecondsPerSecond;
  const std::uint64_t rest = nanoseconds % kNanosecondsPerSecond;
  // The remainder is below a second, so rest * rate stays small, and the division rounds up. At
  // 44100 Hz, 1.5 s gives 44100 + 22050 = 66150; 1 ns already gives sample 1.
  return seconds * rate + (rest * rate + kNanosecondsPerSecond - 1) / kNanosecondsPerSecond;
}

bool BuzzerWave::isSounding() const {
  // While the bell runs, the tone sounds whatever the port says.
  return portState_ == BuzzerState::sounding || nextSample_ < bellEndSample_;
}

void BuzzerWave::renderUntil(std::uint64_t nanoseconds, std::vector<std::int16_t>& samples) {
  renderSamplesUntil(sampleAt(nanoseconds), samples);
}

void BuzzerWave::renderSamplesUntil(std::uint64_t end, std::vector<std::int16_t>& samples) {
  while (nextSample_ < end) {
    const bool wasSounding = isSounding();
    // The state holds until the bell ends or the requested end, whichever is first.
    std::uint64_t runEnd = end;
    // The run stops at the bell's end because isSounding can turn false there, and the rest must
    // then be written as silence.
    if (nextSample_ < bellEndSample_ && bellEndSample_ < runEnd) runEnd = bellEndSample_;
    if (!wasSounding) {
      samples.insert(samples.end(), runEnd - nextSample_, 0);
      nextSample_ = runEnd;
      continue;
    }
    for (; nextSample_ < runEnd; ++nextSample_) {
      samples.push_back(highHalf_ ? amplitude_ : static_cast<std::int16_t>(-amplitude_));
      // Each sample adds 4000; a half period ends at 44100, so the first high half is 12 samples
      // long and leaves 3900, which carries into the next.
      phase_ += 2 * kToneHertz;
      if (phase_ >= sampleRate_) {
        phase_ -= sampleRate_;
        highHalf_ = !highHalf_;
      }
    }
  }
}

void BuzzerWave::skipTo(std::uint64_t nanoseconds) {
  const std::uint64_t sample = sampleAt(nanoseconds);
  // The cursor never moves backwards.
  if (sample > nextSample_) nextSample_ = sample;
}

void BuzzerWave::renderRemainingBell(std::vector<std::int16_t>& samples) {
  if (nextSample_ >= bellEndSample_) return;
  renderSamplesUntil(bellEndSample_, samples);
}

void BuzzerWave::restartToneIfStarting(bool wasSounding) {
  // The phase restarts only on a change from silent to sounding, so an edge during a bell, or a
  // bell during a port tone, keeps the wave going.
  if (!wasSounding && isSounding()) {
    phase_ = 0;
    highHalf_ = true;
  }
}

void BuzzerWave::setPortState(BuzzerState state) {
  const bool wasSounding = isSounding();
  portState_ = state;
  restartToneIfStarting(wasSounding);
}

void BuzzerWave::ringBell(std::uint64_t nanoseconds) {
  const bool wasSounding = isSounding();
  const std::uint64_t end = sampleAt(nanoseconds + kBellNanoseconds);
  // An overlapping ring can lengthen the bell but never shorten it.
  if (end > bellEndSample_) bellEndSample_ = end;
  restartToneIfStarting(wasSounding);
}

}  // namespace qa98::host
