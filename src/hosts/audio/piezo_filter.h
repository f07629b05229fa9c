#pragma once
// Shapes the plain square wave of the buzzer into something like a small piezo sounder before
// it reaches the speakers: short ramps at the start and end of every burst so that edges do
// not pop, a gentle low-pass that rounds the harsh upper harmonics, a high-pass that keeps the
// output free of a DC offset, and a comfortable level. The ramp-out needs to know where a
// burst ends, so the output lags the input by the ramp's length (about a millisecond and a
// half); the length of the stream is unchanged.

#include <cstdint>
#include <span>
#include <vector>

namespace qa98::host {

class PiezoFilter {
 public:
  static constexpr double kRampSeconds = 0.0015;

  // `gain` is the output level of a shaped tone, 1 being about full scale.
  PiezoFilter(int sampleRate, double gain);

  // The gain for a --volume percentage: square law, so that the low half of the range is
  // usable. 100 %, the default, stays well below full scale: a buzzer at full scale is
  // painful in headphones.
  static double gainForVolume(int percent);

  int latencySamples() const { return rampSamples_; }

  // Shapes `input` (only its sign counts: positive, negative or silent) into `output`, which
  // gets the same number of samples. Blocks may be of any length: the result is the same as
  // for the whole stream in one piece.
  void process(std::span<const std::int16_t> input, std::span<std::int16_t> output);

 private:
  double shapeOne(int sign);

  int rampSamples_;
  double gain_;
  double lowPassCoefficient_;
  double highPassCoefficient_;
  // The last rampSamples_ signs, oldest first at lookAheadStart_, for the ramp-out.
  std::vector<std::int16_t> lookAhead_;
  std::size_t lookAheadStart_ = 0;
  int burstLength_ = 0;
  double lowPassFirst_ = 0;
  double lowPassSecond_ = 0;
  double highPassInput_ = 0;
  double highPassOutput_ = 0;
};

}  // namespace qa98::host
