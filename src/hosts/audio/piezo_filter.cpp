/*
 * Shapes the buzzer's sign stream with a ring buffer of the last rampSamples_ signs. process
 * pushes each new sign in and shapes the one leaving, so the output lags by the ring's length.
 * shapeOne scales that sign by an envelope from how far it lies into its burst and how soon the
 * burst ends, then runs two one-pole low-passes, a high-pass and the gain. All of this is member
 * state, so split blocks give the same output as one.
 */
#include "hosts/audio/piezo_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qa98::host {

namespace {

constexpr double kLowPassHertz = 5000;
constexpr double kHighPassHertz = 250;
constexpr double kFullVolumeGain = 0.2;

int signOf(std::int16_t sample) {
  return (sample > 0) - (sample < 0);
}

}  // namespace

PiezoFilter::PiezoFilter(int sampleRate, double gain)
    : rampSamples_(std::max(1, static_cast<int>(std::lround(kRampSeconds * sampleRate)))),
      gain_(gain),
      lowPassCoefficient_(1 - std::exp(-2 * std::numbers::pi * kLowPassHertz / sampleRate)),
      highPassCoefficient_(1 / (1 + 2 * std::numbers::pi * kHighPassHertz / sampleRate)),
      lookAhead_(static_cast<std::size_t>(rampSamples_), 0) {}

double PiezoFilter::gainForVolume(int percent) {
  const double fraction = std::clamp(percent, 0, 100) / 100.0;
  // Percentages outside 0 to 100 are clamped; 50 gives 0.2 * 0.25 = 0.05.
  return kFullVolumeGain * fraction * fraction;
}

double PiezoFilter::shapeOne(int sign) {
  // `sign` is the sample leaving the look-ahead window: how far it lies from the start and
  // from the end of its burst sets the ramp.
  double envelope = 0;
  if (sign != 0) {
    // Only the first rampSamples_ of a burst matter: held there, a tone of any length counts.
    if (burstLength_ < rampSamples_) ++burstLength_;
    // The oldest slot now holds the sample right after the leaving one; untilEnd is 1 plus the run
    // of non-silent signs after it, capped at rampSamples_.
    int untilEnd = 1;
    const std::size_t size = lookAhead_.size();
    while (untilEnd < rampSamples_ &&
           lookAhead_[(lookAheadStart_ + static_cast<std::size_t>(untilEnd) - 1) % size] != 0) {
      ++untilEnd;
    }
    // On the third sample of a long burst the envelope is 3 / 66, about 0.045.
    envelope = std::min({1.0, static_cast<double>(burstLength_) / rampSamples_,
                         static_cast<double>(untilEnd) / rampSamples_});
  } else {
    // Silence resets the count, so the next burst ramps in again.
    burstLength_ = 0;
  }
  const double raw = sign * envelope;
  lowPassFirst_ += lowPassCoefficient_ * (raw - lowPassFirst_);
  lowPassSecond_ += lowPassCoefficient_ * (lowPassFirst_ - lowPassSecond_);
  // A one-pole high-pass: it follows changes and lets a steady level decay to zero.
  highPassOutput_ = highPassCoefficient_ * (highPassOutput_ + lowPassSecond_ - highPassInput_);
  highPassInput_ = lowPassSecond_;
  return highPassOutput_ * gain_;
}

void PiezoFilter::process(std::span<const std::int16_t> input, std::span<std::int16_t> output) {
  const std::size_t count = std::min(input.size(), output.size());
  const std::size_t size = lookAhead_.size();
  for (std::size_t index = 0; index < count; ++index) {
    const int leaving = lookAhead_[lookAheadStart_];
    lookAhead_[lookAheadStart_] = static_cast<std::int16_t>(signOf(input[index]));
    lookAheadStart_ = (lookAheadStart_ + 1) % size;
    // Clamped before rounding so that a filter overshoot cannot wrap the 16-bit value.
    const double shaped = std::clamp(shapeOne(leaving) * 32767.0, -32767.0, 32767.0);
    output[index] = static_cast<std::int16_t>(std::lround(shaped));
  }
}

}  // namespace qa98::host
