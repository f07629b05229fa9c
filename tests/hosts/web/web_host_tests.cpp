#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/automation/snapshot_text.h"
#include "hosts/web/web_host.h"
#include "machine/key_codes.h"
#include "machine/machine.h"
#include "support/test_support.h"
#include "volumes/directory_volume.h"

namespace {

using namespace std::chrono_literals;
using qa98::host::HostKey;
using qa98::host::KeyAction;
using qa98::host::PageInput;

constexpr std::uint16_t kBuzzerPort = 0x37;
constexpr std::uint8_t kBuzzerOn = 6;
constexpr std::uint8_t kBuzzerOff = 7;
// Counts of a busy loop that make one millisecond of virtual time at the default pace.
constexpr std::uint32_t kCountsPerMillisecond = 200;

PageInput keyInput(HostKey key) {
  return {PageInput::Kind::key, key, {}};
}

PageInput typed(char character) {
  return keyInput(qa98::host::keysForText(std::string(1, character)).front());
}

// A page that records what the host does with it. Real time moves only when the host sleeps,
// and by `workPerLook` each time the host looks at the clock, as if the machine's work took
// that long; the user does what `userActions` says, one entry per wait for input.
class FakePage final : public qa98::host::WebPage, private qa98::host::SoundQueue {
 public:
  std::vector<std::string> events;
  std::deque<PageInput> inputs;
  std::deque<std::vector<PageInput>> userActions;
  std::string text;
  int presents = 0;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(qa98::pc98::kScreenPixels);
  std::vector<std::pair<int, int>> presentedLines;  // first line, count
  int keyWaits = 0;
  int sleeps = 0;
  int yields = 0;
  std::chrono::nanoseconds slept{0};
  std::chrono::nanoseconds workPerLook{0};
  bool audible = false;
  std::vector<std::int16_t> played;
  // What the user does once the host has slept that long (a sleep of the page is a timer).
  std::optional<std::pair<std::chrono::nanoseconds, std::vector<PageInput>>> duringSleep;

  std::span<std::uint32_t, qa98::pc98::kScreenPixels> canvasPixels() override {
    return std::span<std::uint32_t, qa98::pc98::kScreenPixels>(pixels);
  }
  void present(int firstLine, int lineCount) override {
    ++presents;
    presentedLines.emplace_back(firstLine, lineCount);
    events.push_back("present");
  }
  void setTextScreen(std::string_view screen) override {
    text = screen;
    events.push_back("text");
  }
  void noteKeyWait() override {
    ++keyWaits;
    events.push_back("wait");
  }
  std::optional<PageInput> takeInput() override {
    if (inputs.empty()) return std::nullopt;
    PageInput input = inputs.front();
    inputs.pop_front();
    return input;
  }
  void waitForInput() override {
    events.push_back("idle");
    if (userActions.empty()) throw std::logic_error("the host waits for a user who does no more");
    inputs.insert(inputs.end(), userActions.front().begin(), userActions.front().end());
    userActions.pop_front();
  }
  void sleepFor(std::chrono::nanoseconds duration) override {
    if (duringSleep && duringSleep->first < duration) {
      // The user acts: the page's sleep ends there.
      duration = duringSleep->first;
      inputs.insert(inputs.end(), duringSleep->second.begin(), duringSleep->second.end());
      duringSleep.reset();
    }
    longestHold_ = std::max(longestHold_, time_ - lastGiven_);
    lastGiven_ = time_ + duration;
    if (duration == 0ns) {
      ++yields;
    } else {
      ++sleeps;
      slept += duration;
    }
    time_ += duration;
  }
  Clock::time_point now() const override {
    time_ += workPerLook;
    return time_;
  }
  bool isSoundAudible() const override { return audible; }
  qa98::host::SoundQueue& sound() override { return *this; }

  // The longest stretch of real time that the host kept the browser's thread.
  std::chrono::nanoseconds longestHold() const {
    return std::max(longestHold_, time_ - lastGiven_);
  }

 private:
  std::size_t queuedSamples() const override { return 0; }
  void enqueue(std::span<const std::int16_t> samples) override {
    played.insert(played.end(), samples.begin(), samples.end());
  }

  mutable Clock::time_point time_{};
  Clock::time_point lastGiven_{};
  std::chrono::nanoseconds longestHold_{0};
};

class WebHostTest : public testing::Test {
 protected:
  void start(qa98::host::WebHostSettings settings = {}) {
    host_ = std::make_unique<qa98::host::WebHost>(page_, std::move(settings));
    machine_.attachHost(host_.get());
  }
  void TearDown() override { machine_.attachHost(nullptr); }

  void write(std::string_view text) {
    machine_.consoleWriteBytes(qa98::ConsoleHandle::standardError, text);
  }
  // Virtual time moves on by `milliseconds`, a millisecond at a time, as a busy loop moves it.
  void runFor(int milliseconds) {
    for (int step = 0; step < milliseconds; ++step) machine_.advanceClock(kCountsPerMillisecond);
  }

  qa98::test::TemporaryDirectory disk_;
  qa98::pc98::Machine machine_{std::make_unique<qa98::volumes::DirectoryVolume>(disk_.path())};
  FakePage page_;
  std::unique_ptr<qa98::host::WebHost> host_;
};

TEST_F(WebHostTest, AtAWaitForAKeyThePictureAndTheTextAreOnThePageBeforeTheWaitIsCounted) {
  start();
  write("hello");
  page_.userActions = {{typed('a')}};
  EXPECT_EQ(machine_.waitKey(), 'a');
  EXPECT_EQ(page_.text, qa98::host::snapshotText(machine_));
  EXPECT_TRUE(page_.text.starts_with("hello\n"));
  const auto at = [this](const char* event) {
    return std::find(page_.events.begin(), page_.events.end(), event) - page_.events.begin();
  };
  EXPECT_LT(at("present"), at("wait"));
  EXPECT_LT(at("text"), at("wait"));
  EXPECT_LT(at("wait"), at("idle"));
  EXPECT_EQ(page_.keyWaits, 1);
}

TEST_F(WebHostTest, PutsOnlyTheChangedRowsOnTheCanvas) {
  start({{}, true});
  page_.workPerLook = 1ms;
  runFor(200);
  EXPECT_EQ(page_.presentedLines.back(), std::make_pair(0, 400));
  write("x");
  runFor(200);
  // Only the changed row is put on the canvas, and the canvas holds the machine's picture.
  EXPECT_EQ(page_.presentedLines.back(), std::make_pair(machine_.cursorRow() * 16, 16));
  std::vector<std::uint8_t> rgb(qa98::pc98::kComposedRgbBytes);
  machine_.composeRgb(std::span<std::uint8_t, qa98::pc98::kComposedRgbBytes>(rgb));
  for (std::size_t pixel = 0; pixel < page_.pixels.size(); ++pixel) {
    const std::uint32_t expected = 0xff000000u | rgb[pixel * 3] |
                                   std::uint32_t{rgb[pixel * 3 + 1]} << 8 |
                                   std::uint32_t{rgb[pixel * 3 + 2]} << 16;
    ASSERT_EQ(page_.pixels[pixel], expected) << "pixel " << pixel;
  }
}

TEST_F(WebHostTest, RunsFreeInTurboYetGivesTheBrowserItsThreadEveryFrame) {
  start({{}, true});
  page_.workPerLook = 1ms;
  runFor(1000);
  EXPECT_EQ(page_.sleeps, 0);
  EXPECT_GT(page_.yields, 0);
  // Every look at the clock took a millisecond of real time, yet the browser never waited
  // much longer than a frame for its thread.
  EXPECT_LE(page_.longestHold(), 20ms);
}

// The address's script, and the user's keys once it is used up: the page waits for the user
// idle, never with a timer.
TEST_F(WebHostTest, WaitsForTheUserIdleOnceTheAddressScriptIsUsedUp) {
  const qa98::host::KeyScriptParse parsed = qa98::host::parseKeyScript("a,c");
  ASSERT_EQ(parsed.error, "");
  start({parsed.script, true});
  page_.userActions = {{typed('d')}};
  EXPECT_EQ(machine_.waitKey(), 'a');
  EXPECT_EQ(machine_.waitKey(), 'c');
  EXPECT_EQ(std::count(page_.events.begin(), page_.events.end(), "idle"), 0);
  EXPECT_EQ(machine_.waitKey(), 'd');
  EXPECT_EQ(std::count(page_.events.begin(), page_.events.end(), "idle"), 1);
  EXPECT_EQ(page_.sleeps, 0);
}

TEST_F(WebHostTest, OpeningSetsEndsTheRunAsABreakAheadOfTypedKeys) {
  start();
  page_.userActions = {{typed('q'), {PageInput::Kind::start, {}, "/sets/1"}, typed('r')}};
  EXPECT_THROW(machine_.waitKey(), qa98::pc98::ProgramTerminated);
  ASSERT_TRUE(host_->startRequested().has_value());
  EXPECT_EQ(*host_->startRequested(), "/sets/1");
  EXPECT_EQ(machine_.keyQueueSize(), 0);
}

// Opening sets while the program waits a long while (a paced sleep of ten seconds) ends the
// sleep at once, and the run with it: the page's timer gives way to the user's action.
TEST_F(WebHostTest, OpeningSetsDuringALongSleepEndsTheRunAtOnce) {
  start();
  runFor(1);
  page_.duringSleep.emplace(300ms, std::vector<PageInput>{{PageInput::Kind::start, {}, "/sets/2"}});
  machine_.advanceClock(2'000'000);  // ten seconds
  EXPECT_EQ(page_.slept, 300ms);
  ASSERT_TRUE(host_->startRequested().has_value());
  EXPECT_THROW(write("x"), qa98::pc98::ProgramTerminated);
}

TEST_F(WebHostTest, PlaysTheBuzzerOnlyWhereItIsHeard) {
  start();
  const auto click = [this] {
    machine_.writePort(kBuzzerPort, kBuzzerOn);
    runFor(20);
    machine_.writePort(kBuzzerPort, kBuzzerOff);
    runFor(20);
  };
  click();
  EXPECT_TRUE(page_.played.empty());
  page_.audible = true;
  click();
  EXPECT_TRUE(std::any_of(page_.played.begin(), page_.played.end(),
                          [](std::int16_t sample) { return sample != 0; }));
}

}  // namespace
