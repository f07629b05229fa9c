#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "support/child_process.h"
#include "support/fixture_data.h"
#include "support/test_support.h"

namespace {

using qa98::test::ChildProcess;

constexpr double kSampleRate = 44100;
constexpr int kClickRepeats = 32;
constexpr int kOnCounts = 96;
constexpr int kOffCounts = 98;
// The sample an edge falls on may round either way at each end.
constexpr double kToleranceSamples = 2;

struct Click {
  std::size_t start;
  std::size_t length;
};

std::vector<std::int16_t> readWavSamples(const std::string& bytes) {
  std::vector<std::int16_t> samples;
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(36, 4, "data") != 0) {
    ADD_FAILURE() << "not a plain 16-bit WAV file";
    return samples;
  }
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
    samples.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                                static_cast<std::uint8_t>(bytes[at + 1]) << 8));
  }
  return samples;
}

// A click is a run of sound: while the buzzer sounds the square wave is never zero.
std::vector<Click> clicksOf(const std::vector<std::int16_t>& samples) {
  std::vector<Click> clicks;
  for (std::size_t index = 0; index < samples.size(); ++index) {
    if (samples[index] == 0) continue;
    if (!clicks.empty() && clicks.back().start + clicks.back().length == index) {
      ++clicks.back().length;
    } else {
      clicks.push_back({index, 1});
    }
  }
  return clicks;
}

double samplesFor(double nanoseconds) {
  return nanoseconds * kSampleRate / 1e9;
}

// The buzzer of a typed presentation, recorded with --wav: one click for every byte that is not
// a space, each on for 32 × 96 counts and off for 32 × 98 counts, with the time of the port
// writes and, before the next click, of the console bytes typed in between.
TEST(TypedLineSound, EveryNonSpaceByteClicksWithTheTimesOfTheTimingModel) {
  qa98::test::TemporaryDirectory scratch;
  qa98::test::writeFixtureData(scratch.path());
  const auto wav = scratch.path() / "buzzer.wav";
  ChildProcess reader({QA98_BINARY, "--host=headless", "--keys=ret", "--wav=" + wav.string()},
                      scratch.path(), {}, scratch.path() / "qa98.out", scratch.path() / "qa98.err");
  const std::optional<int> status = reader.waitForExit(std::chrono::seconds(60));
  ASSERT_TRUE(status.has_value());
  ASSERT_EQ(*status, 1) << qa98::test::readWholeFile(scratch.path() / "qa98.err");

  const std::vector<Click> clicks = clicksOf(readWavSamples(qa98::test::readWholeFile(wav)));

  // What each click should look like, line by line: the console bytes sent before it since the
  // previous click of the same line.
  struct Expected {
    bool followsClickOfSameLine;
    int consoleBytesBetween;
  };
  std::vector<Expected> expected;
  for (const std::string& line : qa98::test::fixtureTypedLines()) {
    int bytesSinceClick = -1;  // no click yet in this line
    for (char byte : line) {
      if (bytesSinceClick >= 0) ++bytesSinceClick;
      if (byte == ' ') continue;
      expected.push_back({bytesSinceClick >= 0, bytesSinceClick < 0 ? 0 : bytesSinceClick});
      bytesSinceClick = 0;
    }
  }
  ASSERT_EQ(clicks.size(), expected.size());

  const double count = qa98::pc98::kDefaultCountNanoseconds;
  const double port = qa98::pc98::kPortWriteNanoseconds;
  const double consoleByte = qa98::pc98::kConsoleByteNanoseconds;
  // From the first write of 6 to the first write of 7: 32 loops and 32 port writes.
  const double onSamples = samplesFor(kClickRepeats * (kOnCounts * count + port));
  // From the first write of 7 to the next click's first write of 6.
  const double offSamples = samplesFor(kClickRepeats * (kOffCounts * count + port));
  for (std::size_t index = 0; index < clicks.size(); ++index) {
    SCOPED_TRACE("click " + std::to_string(index + 1));
    EXPECT_NEAR(static_cast<double>(clicks[index].length), onSamples, kToleranceSamples);
    if (index == 0 || !expected[index].followsClickOfSameLine) continue;
    const Click& previous = clicks[index - 1];
    const double gap =
        static_cast<double>(clicks[index].start - (previous.start + previous.length));
    EXPECT_NEAR(gap, offSamples + samplesFor(expected[index].consoleBytesBetween * consoleByte),
                kToleranceSamples);
  }
}

}  // namespace
