// The cost of the buzzer's sound path per second of virtual time: the square wave rendered on
// exact samples from click edges, and its shaping for the speakers. Both run for every second
// the machine runs, so they must cost a small fraction of a second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "hosts/audio/buzzer_recording.h"
#include "hosts/audio/piezo_filter.h"

namespace {

constexpr std::uint64_t kSecond = 1'000'000'000;

// One second of typing: a click of about 15.4 ms on and 15.8 ms off, again and again.
qa98::host::BuzzerEvents secondOfClicks() {
  qa98::host::BuzzerEvents events;
  for (std::uint64_t start = 0; start + 31'200'000 < kSecond; start += 31'200'000) {
    events.edges.push_back({start, qa98::pc98::BuzzerState::sounding});
    events.edges.push_back({start + 15'392'000, qa98::pc98::BuzzerState::silent});
  }
  events.nowNanoseconds = kSecond;
  return events;
}

void renderOneSecondOfClicks(benchmark::State& state) {
  const qa98::host::BuzzerEvents events = secondOfClicks();
  std::vector<std::int16_t> samples;
  samples.reserve(qa98::host::BuzzerWave::kDefaultSampleRate);
  for (auto _ : state) {
    qa98::host::BuzzerWave wave(qa98::host::BuzzerWave::kDefaultSampleRate, 16384);
    samples.clear();
    qa98::host::renderBuzzerEvents(wave, events, samples);
    benchmark::DoNotOptimize(samples.data());
  }
  state.SetItemsProcessed(state.iterations() * qa98::host::BuzzerWave::kDefaultSampleRate);
}
BENCHMARK(renderOneSecondOfClicks)->Unit(benchmark::kMicrosecond);

void shapeOneSecondOfClicks(benchmark::State& state) {
  qa98::host::BuzzerWave wave(qa98::host::BuzzerWave::kDefaultSampleRate, 16384);
  std::vector<std::int16_t> plain;
  qa98::host::renderBuzzerEvents(wave, secondOfClicks(), plain);
  std::vector<std::int16_t> shaped(plain.size());
  qa98::host::PiezoFilter filter(qa98::host::BuzzerWave::kDefaultSampleRate,
                                 qa98::host::PiezoFilter::gainForVolume(100));
  for (auto _ : state) {
    filter.process(plain, shaped);
    benchmark::DoNotOptimize(shaped.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(plain.size()));
}
BENCHMARK(shapeOneSecondOfClicks)->Unit(benchmark::kMicrosecond);

}  // namespace
