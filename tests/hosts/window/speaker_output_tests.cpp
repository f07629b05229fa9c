// The speakers with SDL's disk audio driver, which writes what the device plays to a file at
// the pace of real time: the device closes while the buzzer is silent, and the first click
// after that starts within one device buffer of its edge (the shaping's own lag aside, which
// every edge has).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "hosts/window/speaker_output.h"
#include "support/test_support.h"

namespace {

using qa98::host::BuzzerEvents;
using qa98::host::SpeakerOutput;
using qa98::host::Synchronisation;
using qa98::pc98::BuzzerState;

constexpr std::uint64_t kMillisecond = 1'000'000;
constexpr std::size_t kDeviceBufferSamples = 512;

std::vector<std::int16_t> readSamples(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

TEST(SpeakerOutput, ClosesWhileSilentAndTheFirstClickStartsWithinABufferOfItsEdge) {
  qa98::test::TemporaryDirectory directory;
  const std::filesystem::path output = directory.path() / "device.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  std::unique_ptr<SpeakerOutput> speakers = SpeakerOutput::open(100);
  ASSERT_TRUE(speakers);
  ASSERT_TRUE(speakers->isDeviceOpen());

  // 100 ms of silence: nothing is queued, and once it has been quiet long enough the device
  // closes.
  BuzzerEvents events;
  events.nowNanoseconds = 100 * kMillisecond;
  speakers->play(events, Synchronisation::realTime);
  speakers->closeWhenQuiet();
  EXPECT_TRUE(speakers->isDeviceOpen()) << "closed before the quiet time was over";
  std::this_thread::sleep_for(std::chrono::milliseconds(speakers->millisecondsUntilQuietCheck()));
  speakers->closeWhenQuiet();
  EXPECT_FALSE(speakers->isDeviceOpen());
  EXPECT_EQ(speakers->millisecondsUntilQuietCheck(), -1);

  // A click from 120 ms to 135 ms, taken at 140 ms: the device opens again (its file starts
  // anew) and the click's first sample lies where its edge does in what was taken, plus at
  // most one device buffer.
  events.edges = {{120 * kMillisecond, BuzzerState::sounding},
                  {135 * kMillisecond, BuzzerState::silent}};
  events.nowNanoseconds = 140 * kMillisecond;
  speakers->play(events, Synchronisation::realTime);
  EXPECT_TRUE(speakers->isDeviceOpen());
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  speakers.reset();

  const std::vector<std::int16_t> samples = readSamples(output);
  const auto first =
      std::find_if(samples.begin(), samples.end(), [](std::int16_t sample) { return sample != 0; });
  ASSERT_NE(first, samples.end()) << samples.size() << " samples, all silent";
  // 20 ms into what was taken, and the shaping's fixed lag.
  const std::size_t edge =
      20 * 44100 / 1000 +
      static_cast<std::size_t>(
          qa98::host::PiezoFilter(44100, qa98::host::PiezoFilter::gainForVolume(100))
              .latencySamples());
  const auto index = static_cast<std::size_t>(first - samples.begin());
  EXPECT_GE(index, edge);
  EXPECT_LE(index, edge + kDeviceBufferSamples);
}

}  // namespace
