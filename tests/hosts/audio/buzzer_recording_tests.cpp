/*
 * Tests BuzzerRecording, which turns batches of buzzer edges and bells (BuzzerEvents, each stamped
 * with the current virtual time) into a 16-bit WAV file. The file is read back as raw samples, and
 * sample positions are checked against a BuzzerWave used as a nanosecond-to-sample clock. A second
 * test gives the recording a small sample limit and checks that reaching it is reported once and
 * leaves a consistent header.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/audio/buzzer_recording.h"
#include "support/test_support.h"

namespace {

using qa98::host::BuzzerEvents;
using qa98::host::BuzzerRecording;
using qa98::host::BuzzerWave;
using qa98::pc98::BuzzerState;

constexpr std::uint64_t kMillisecond = 1'000'000;

// Skips the 44-byte header and reads little-endian 16-bit samples; an odd trailing byte is
// ignored.
std::vector<std::int16_t> samplesOfWav(const std::string& bytes) {
  std::vector<std::int16_t> samples;
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
    samples.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                                static_cast<std::uint8_t>(bytes[at + 1]) << 8));
  }
  return samples;
}

// A click, a bell rung inside it, and the end of the run before the bell has finished: the
// recording sounds from the click's start to the bell's end, the whole bell heard out.
TEST(BuzzerRecording, MergesEdgesAndBellsAndHearsTheLastBellOut) {
  qa98::test::TemporaryDirectory directory;
  const auto path = directory.path() / "buzzer.wav";
  const std::uint64_t on = 1 * kMillisecond;
  const std::uint64_t bell = on + kMillisecond / 2;
  {
    BuzzerRecording recording;
    std::string error;
    ASSERT_TRUE(recording.open(path, error)) << error;
    BuzzerEvents first;
    first.edges = {{on, BuzzerState::sounding}, {2 * kMillisecond, BuzzerState::silent}};
    first.bells = {{bell}};
    first.nowNanoseconds = 3 * kMillisecond;
    recording.record(first);
    BuzzerEvents second;
    second.nowNanoseconds = 10 * kMillisecond;
    recording.record(second);
  }
  const std::vector<std::int16_t> samples = samplesOfWav(qa98::test::readWholeFile(path));
  // Used only to turn nanoseconds into sample indices at the default rate.
  const BuzzerWave clock(BuzzerWave::kDefaultSampleRate, 1);
  const std::uint64_t start = clock.sampleAt(on);
  const std::uint64_t end = clock.sampleAt(bell + BuzzerWave::kBellNanoseconds);
  // The file ends exactly where the bell ends, even though the click was silenced at 2 ms and the
  // batch ended at 3 ms.
  ASSERT_EQ(samples.size(), end);
  for (std::uint64_t index = 0; index < samples.size(); ++index) {
    // Every sample before the click's start is zero, and every one from it to the end is non-zero.
    ASSERT_EQ(samples[index] != 0, index >= start) << "sample " << index;
  }
  EXPECT_EQ(samples[start], BuzzerRecording::kAmplitude);
}

// A recording that fills its file says so once, and leaves a complete file of what fitted.
TEST(BuzzerRecording, AFullFileIsReportedOnceAndStaysValid) {
  qa98::test::TemporaryDirectory directory;
  const auto path = directory.path() / "full.wav";
  constexpr std::uint64_t kLimit = 1000;
  testing::internal::CaptureStderr();
  {
    // With a limit of 1000 samples, the first one-second batch already fills the file, and the
    // later batches find it full.
    BuzzerRecording recording(kLimit);
    std::string error;
    ASSERT_TRUE(recording.open(path, error)) << error;
    for (int second = 1; second <= 5; ++second) {
      BuzzerEvents events;
      events.edges = {{(second - 1) * 1000 * kMillisecond, BuzzerState::sounding}};
      events.nowNanoseconds = second * 1000 * kMillisecond;
      recording.record(events);
      recording.flush();
    }
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "qa98: " + path.string() +
                      " holds all a WAV file can (4 GB); the recording stops here\n");
  const std::string bytes = qa98::test::readWholeFile(path);
  // 44 header bytes plus two bytes for each of the 1000 samples that fitted.
  ASSERT_EQ(bytes.size(), 44 + 2 * kLimit);
  // Reads the little-endian 32-bit header field at a byte offset.
  const auto field = [&bytes](std::size_t at) {
    std::uint32_t value = 0;
    for (int index = 3; index >= 0; --index) {
      value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(index)]);
    }
    return value;
  };
  // The RIFF size at offset 4 counts everything after its first 8 bytes, and the data size at
  // offset 40 is 2 × 1000 = 2000.
  EXPECT_EQ(field(4), bytes.size() - 8);
  EXPECT_EQ(field(40), 2 * kLimit);
}

}  // namespace
