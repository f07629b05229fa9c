#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "hosts/audio/buzzer_wave.h"
#include "hosts/audio/piezo_filter.h"

namespace {

using qa98::host::BuzzerWave;
using qa98::host::PiezoFilter;
using qa98::pc98::BuzzerState;

constexpr int kRate = 44100;
constexpr std::uint64_t kMillisecond = 1'000'000;

// Silence, a burst of the tone from `on` to `off`, silence again until `end`.
std::vector<std::int16_t> burst(std::uint64_t on, std::uint64_t off, std::uint64_t end) {
  BuzzerWave wave(kRate, 30000);
  std::vector<std::int16_t> samples;
  wave.renderUntil(on, samples);
  wave.setPortState(BuzzerState::sounding);
  wave.renderUntil(off, samples);
  wave.setPortState(BuzzerState::silent);
  wave.renderUntil(end, samples);
  return samples;
}

std::vector<std::int16_t> shape(const std::vector<std::int16_t>& input, double gain) {
  PiezoFilter filter(kRate, gain);
  std::vector<std::int16_t> output(input.size());
  filter.process(input, output);
  return output;
}

int peakOf(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  int peak = 0;
  for (std::size_t index = from; index < to && index < samples.size(); ++index) {
    peak = std::max(peak, std::abs(static_cast<int>(samples[index])));
  }
  return peak;
}

// Amplitude of one frequency in a stretch of samples.
double amplitudeAt(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to,
                   double hertz) {
  double real = 0;
  double imaginary = 0;
  for (std::size_t index = from; index < to; ++index) {
    const double angle = 2 * std::numbers::pi * hertz * static_cast<double>(index) / kRate;
    real += samples[index] * std::cos(angle);
    imaginary += samples[index] * std::sin(angle);
  }
  return 2 * std::hypot(real, imaginary) / static_cast<double>(to - from);
}

TEST(PiezoFilter, SilenceAndMuteStaySilent) {
  const std::vector<std::int16_t> silence(4096, 0);
  EXPECT_EQ(peakOf(shape(silence, PiezoFilter::gainForVolume(100)), 0, 4096), 0);
  const std::vector<std::int16_t> tone = burst(0, 50 * kMillisecond, 60 * kMillisecond);
  EXPECT_EQ(peakOf(shape(tone, PiezoFilter::gainForVolume(0)), 0, tone.size()), 0);
}

TEST(PiezoFilter, BurstRampsInAndOutWithoutASuddenStep) {
  const std::uint64_t on = 5 * kMillisecond;
  const std::uint64_t off = 45 * kMillisecond;
  const std::vector<std::int16_t> input = burst(on, off, 80 * kMillisecond);
  const std::vector<std::int16_t> output = shape(input, PiezoFilter::gainForVolume(100));
  const std::size_t lag = static_cast<std::size_t>(PiezoFilter(kRate, 1).latencySamples());
  BuzzerWave clock(kRate, 1);
  const std::size_t start = clock.sampleAt(on) + lag;
  const std::size_t end = clock.sampleAt(off) + lag;

  const int peak = peakOf(output, start, end);
  ASSERT_GT(peak, 1000);
  EXPECT_EQ(peakOf(output, 0, start), 0);
  // The first few samples of the burst and the last few before its end are faint.
  EXPECT_LT(peakOf(output, start, start + lag / 4), peak / 3);
  EXPECT_LT(peakOf(output, end - lag / 4, end), peak / 3);
  // After the burst the output dies away from a small value instead of dropping off a step.
  EXPECT_LT(peakOf(output, end, output.size()), peak / 10);
}

TEST(PiezoFilter, ToneIsSofterRoundedAndFreeOfOffset) {
  const std::vector<std::int16_t> input = burst(0, 500 * kMillisecond, 500 * kMillisecond);
  const std::vector<std::int16_t> output = shape(input, PiezoFilter::gainForVolume(100));
  // Judge the settled middle of the tone, a whole number of periods.
  const std::size_t from = kRate / 10;
  const std::size_t to = from + kRate / 5;

  const int peak = peakOf(output, from, to);
  // Full volume is a comfortable level, far below a full-scale square wave.
  EXPECT_GT(peak, 32767 / 10);
  EXPECT_LT(peak, 32767 / 3);
  double sum = 0;
  for (std::size_t index = from; index < to; ++index) sum += output[index];
  EXPECT_LT(std::abs(sum / static_cast<double>(to - from)), peak / 100.0);
  // A square wave's third harmonic is a third of its fundamental; the low-pass rounds it off.
  const double harmonicRatio =
      amplitudeAt(output, from, to, 6000) / amplitudeAt(output, from, to, 2000);
  EXPECT_LT(harmonicRatio, 0.25);
  const double rawRatio = amplitudeAt(input, from, to, 6000) / amplitudeAt(input, from, to, 2000);
  EXPECT_NEAR(rawRatio, 1.0 / 3, 0.02);
}

TEST(PiezoFilter, ProcessingInBlocksGivesTheSameStream) {
  std::vector<std::int16_t> input = burst(2 * kMillisecond, 17 * kMillisecond, 20 * kMillisecond);
  const std::vector<std::int16_t> more =
      burst(1 * kMillisecond, 31 * kMillisecond, 40 * kMillisecond);
  input.insert(input.end(), more.begin(), more.end());
  const double gain = PiezoFilter::gainForVolume(70);
  const std::vector<std::int16_t> whole = shape(input, gain);

  for (std::size_t block : {1u, 7u, 66u, 512u}) {
    SCOPED_TRACE(block);
    PiezoFilter filter(kRate, gain);
    std::vector<std::int16_t> output(input.size());
    for (std::size_t at = 0; at < input.size(); at += block) {
      const std::size_t count = std::min(block, input.size() - at);
      filter.process(std::span(input).subspan(at, count), std::span(output).subspan(at, count));
    }
    EXPECT_EQ(output, whole);
  }
}

}  // namespace
