/*
 * Tests BuzzerWave, which turns buzzer port edges given in nanoseconds into a 44100 Hz square wave
 * appended to a sample vector. sampleAt maps a time to a sample index, and renderUntil fills
 * samples up to the index of a time. setPortState and ringBell change what is rendered from that
 * point on. The tests check where edges land, that a held tone stays at 2000 Hz, that rendering in
 * pieces changes nothing, and that the bell lasts kBellNanoseconds whatever the port does. runsOf
 * turns a rendered stream into runs so that half periods can be counted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hosts/audio/buzzer_wave.h"

namespace {

using qa98::host::BuzzerWave;
using qa98::pc98::BuzzerState;

// One sample lasts 1e9 / 44100 ≈ 22675.7 ns, which the edge cases below rely on.
constexpr int kRate = 44100;
constexpr std::int16_t kAmplitude = 8000;
// Nanoseconds in one millisecond, the unit all times here are built from.
constexpr std::uint64_t kMillisecond = 1'000'000;

// Runs of equal samples: value and length, in order.
struct SampleRun {
  std::int16_t value;
  std::size_t length;
};

// Run-length encodes the stream: a new run starts whenever the value differs from the previous
// run's value. An empty input gives no runs.
std::vector<SampleRun> runsOf(const std::vector<std::int16_t>& samples) {
  std::vector<SampleRun> runs;
  for (std::int16_t sample : samples) {
    if (!runs.empty() && runs.back().value == sample) {
      ++runs.back().length;
    } else {
      runs.push_back({sample, 1});
    }
  }
  return runs;
}

// Expected indices are ns × 44100 / 1e9 rounded up. 22675 ns gives 0.99997, so sample 1. 22676 ns
// gives 1.0000116, so sample 2. The last case is a day, where ns × 44100 ≈ 3.81e18 is still within
// uint64 and must stay exact.
TEST(BuzzerWave, EdgeTimesMapToTheFirstSampleNotBeforeThem) {
  struct Case {
    std::uint64_t nanoseconds;
    std::uint64_t sample;
  };
  // Sample 1 lies at 22675.7 ns.
  const Case cases[] = {{0, 0},
                        {1, 1},
                        {22675, 1},
                        {22676, 2},
                        {1'000'000'000, 44100},
                        {1'000'000'001, 44101},
                        {86'400'000'000'000, 86'400ull * 44100}};
  BuzzerWave wave(kRate, kAmplitude);
  for (const Case& item : cases) {
    SCOPED_TRACE(item.nanoseconds);
    EXPECT_EQ(wave.sampleAt(item.nanoseconds), item.sample);
  }
}

TEST(BuzzerWave, ClickSoundsExactlyBetweenItsEdgesStartingHigh) {
  BuzzerWave wave(kRate, kAmplitude);
  std::vector<std::int16_t> samples;
  // The tone starts 123 ns past a whole millisecond, so it falls between samples. It lasts 15.36
  // ms, about 677.4 samples.
  const std::uint64_t on = 3 * kMillisecond + 123;
  const std::uint64_t off = on + 15'360'000;
  wave.renderUntil(on, samples);
  wave.setPortState(BuzzerState::sounding);
  wave.renderUntil(off, samples);
  wave.setPortState(BuzzerState::silent);
  wave.renderUntil(off + 5 * kMillisecond, samples);

  // Output length is exactly sampleAt of the last renderUntil time. Rendering stops just before
  // the sample of that time.
  ASSERT_EQ(samples.size(), wave.sampleAt(off + 5 * kMillisecond));
  const std::uint64_t first = wave.sampleAt(on);
  const std::uint64_t end = wave.sampleAt(off);
  for (std::uint64_t index = 0; index < samples.size(); ++index) {
    // Sound must fill exactly the samples from sampleAt(on) up to, but not including,
    // sampleAt(off).
    const bool inside = index >= first && index < end;
    ASSERT_EQ(samples[index] != 0, inside) << "sample " << index;
  }
  EXPECT_EQ(samples[first], kAmplitude);
}

TEST(BuzzerWave, ToneKeepsItsFrequencyOverALongRun) {
  BuzzerWave wave(kRate, kAmplitude);
  std::vector<std::int16_t> samples;
  wave.setPortState(BuzzerState::sounding);
  wave.renderUntil(1'000'000'000, samples);

  const std::vector<SampleRun> runs = runsOf(samples);
  // 2000 Hz: 4000 half periods in one second, each 11 or 12 samples at 44100 Hz.
  EXPECT_EQ(runs.size(), 4000u);
  for (const SampleRun& run : runs) {
    ASSERT_TRUE(run.length == 11 || run.length == 12) << run.length;
    ASSERT_TRUE(run.value == kAmplitude || run.value == -kAmplitude);
  }
}

TEST(BuzzerWave, RenderingInPiecesGivesTheSameSamples) {
  // Each render uses the same four edges, alternately turning the port on and off. Only `step`,
  // the size of the renderUntil pieces between edges, differs.
  const auto render = [](std::uint64_t step) {
    BuzzerWave wave(kRate, kAmplitude);
    std::vector<std::int16_t> samples;
    const std::uint64_t edges[] = {1 * kMillisecond, 4 * kMillisecond + 777, 9 * kMillisecond + 5,
                                   20 * kMillisecond};
    std::uint64_t now = 0;
    BuzzerState state = BuzzerState::silent;
    for (std::uint64_t edge : edges) {
      // Times only ever increase, and each interval ends with a call exactly at the edge before
      // the port changes.
      for (; now + step < edge; now += step) wave.renderUntil(now + step, samples);
      wave.renderUntil(edge, samples);
      now = edge;
      state = state == BuzzerState::silent ? BuzzerState::sounding : BuzzerState::silent;
      wave.setPortState(state);
    }
    wave.renderUntil(25 * kMillisecond, samples);
    return samples;
  };
  // A one-second step exceeds every gap, so each interval is one call. That gives the reference
  // stream.
  const std::vector<std::int16_t> whole = render(1'000'000'000);
  // Steps range from 1 ns to just over one sample period (22676 ns) and up to a millisecond.
  for (std::uint64_t step : {1ull, 9'999ull, 22'676ull, 1'000'000ull}) {
    SCOPED_TRACE(step);
    EXPECT_EQ(render(step), whole);
  }
}

TEST(BuzzerWave, BellSoundsAThirdOfASecondWhateverThePortDoes) {
  BuzzerWave wave(kRate, kAmplitude);
  std::vector<std::int16_t> samples;
  const std::uint64_t bell = 10 * kMillisecond;
  wave.renderUntil(bell, samples);
  // ringBell is given the ring time and starts the tone there, with the port still silent.
  wave.ringBell(bell);
  // A click inside the bell neither restarts the tone nor cuts the bell short.
  wave.renderUntil(bell + 100 * kMillisecond, samples);
  wave.setPortState(BuzzerState::sounding);
  wave.renderUntil(bell + 120 * kMillisecond, samples);
  wave.setPortState(BuzzerState::silent);
  wave.renderUntil(bell + 500 * kMillisecond, samples);

  const std::vector<SampleRun> runs = runsOf(samples);
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(runs.front().value, 0);
  // Leading silence covers exactly the samples before the ring time.
  EXPECT_EQ(runs.front().length, wave.sampleAt(bell));
  EXPECT_EQ(runs.back().value, 0);
  // Sound ends at the sample of bell + kBellNanoseconds, even though the port went silent earlier,
  // at 120 ms.
  EXPECT_EQ(samples.size() - runs.back().length,
            wave.sampleAt(bell + BuzzerWave::kBellNanoseconds));
  // Whole half periods throughout; only the last one may be cut off by the silence.
  for (std::size_t index = 1; index + 2 < runs.size(); ++index) {
    ASSERT_NE(runs[index].value, 0);
    ASSERT_TRUE(runs[index].length == 11 || runs[index].length == 12) << runs[index].length;
  }
}

TEST(BuzzerWave, PortHoldsTheToneOnAfterTheBellEnds) {
  BuzzerWave wave(kRate, kAmplitude);
  std::vector<std::int16_t> samples;
  // The bell rings at 0. The port goes on at 300 ms, before the bell ends, and off at 400 ms, so
  // the sound must be continuous up to 400 ms.
  wave.ringBell(0);
  wave.renderUntil(300 * kMillisecond, samples);
  wave.setPortState(BuzzerState::sounding);
  wave.renderUntil(400 * kMillisecond, samples);
  wave.setPortState(BuzzerState::silent);
  wave.renderUntil(450 * kMillisecond, samples);

  const std::uint64_t end = wave.sampleAt(400 * kMillisecond);
  for (std::uint64_t index = 0; index < samples.size(); ++index) {
    ASSERT_EQ(samples[index] != 0, index < end) << "sample " << index;
  }
}

}  // namespace
