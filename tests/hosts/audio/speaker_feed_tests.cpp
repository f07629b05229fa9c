#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "hosts/audio/speaker_feed.h"

namespace {

using qa98::host::BuzzerEvents;
using qa98::host::SpeakerFeed;
using qa98::host::Synchronisation;
using qa98::pc98::BuzzerState;

constexpr std::uint64_t kMillisecond = 1'000'000;

// A queue whose samples never play: what is queued stays queued.
class HeldQueue final : public qa98::host::SoundQueue {
 public:
  std::size_t queuedSamples() const override { return samples.size(); }
  void enqueue(std::span<const std::int16_t> more) override {
    samples.insert(samples.end(), more.begin(), more.end());
    ++pieces;
  }
  std::vector<std::int16_t> samples;
  int pieces = 0;
};

// The buzzer on from `start` to `end` milliseconds, taken at `now`.
BuzzerEvents tone(std::uint64_t start, std::uint64_t end, std::uint64_t now) {
  return {
      {{start * kMillisecond, BuzzerState::sounding}, {end * kMillisecond, BuzzerState::silent}},
      {},
      now * kMillisecond};
}

bool isSilent(const std::int16_t* begin, const std::int16_t* end) {
  return std::all_of(begin, end, [](std::int16_t sample) { return sample == 0; });
}

TEST(SpeakerFeed, SilenceIsNotQueuedAndABurstOnAnEmptyQueueGetsACushionInFront) {
  SpeakerFeed feed(1.0);
  HeldQueue queue;
  feed.play({{}, {}, 10 * kMillisecond}, Synchronisation::realTime, queue);
  EXPECT_EQ(queue.pieces, 0);

  feed.play(tone(12, 14, 20), Synchronisation::realTime, queue);
  ASSERT_EQ(queue.pieces, 2);
  const std::size_t cushion = SpeakerFeed::kCushionSamples;
  const std::size_t burst = 10 * SpeakerFeed::kSampleRate / 1000;  // 10 to 20 ms
  ASSERT_EQ(queue.samples.size(), cushion + burst);
  EXPECT_TRUE(isSilent(queue.samples.data(), queue.samples.data() + cushion));
  EXPECT_FALSE(isSilent(queue.samples.data() + cushion, queue.samples.data() + cushion + burst));
}

TEST(SpeakerFeed, WithSoundQueuedTheNextPieceFollowsAtOnceUntilTheQueueIsFull) {
  SpeakerFeed feed(1.0);
  HeldQueue queue;
  feed.play(tone(0, 5, 10), Synchronisation::realTime, queue);
  const std::size_t first = queue.samples.size();
  feed.play({{}, {}, 20 * kMillisecond}, Synchronisation::realTime, queue);
  EXPECT_EQ(queue.samples.size(), first + 10 * SpeakerFeed::kSampleRate / 1000);  // no cushion

  // Virtual time far ahead of what the output plays: beyond the limit sound is dropped.
  feed.play(tone(20, 1000, 1000), Synchronisation::realTime, queue);
  ASSERT_GT(queue.samples.size(), SpeakerFeed::kMaximumQueuedSamples);
  const std::size_t full = queue.samples.size();
  feed.play(tone(1000, 1010, 1020), Synchronisation::realTime, queue);
  EXPECT_EQ(queue.samples.size(), full);
}

TEST(SpeakerFeed, UnsynchronisedNothingIsQueuedButTheToneIsFollowed) {
  SpeakerFeed feed(1.0);
  HeldQueue queue;
  // The buzzer goes on during a fast-forward and is still on when real time is kept again.
  feed.play({{{5 * kMillisecond, BuzzerState::sounding}}, {}, 3600'000 * kMillisecond},
            Synchronisation::unsynchronised, queue);
  EXPECT_EQ(queue.pieces, 0);
  feed.play({{}, {}, 3600'010 * kMillisecond}, Synchronisation::realTime, queue);
  EXPECT_FALSE(queue.samples.empty());
  EXPECT_FALSE(isSilent(queue.samples.data() + SpeakerFeed::kCushionSamples,
                        queue.samples.data() + queue.samples.size()));
}

}  // namespace
