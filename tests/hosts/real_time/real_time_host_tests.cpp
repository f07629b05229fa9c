// The real-time core, once for every host that runs in real time (the window, the terminal, the
// web page): on a fake device and a fake clock, in-process.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hosts/real_time/real_time_host.h"
#include "machine/key_codes.h"
#include "machine/machine.h"
#include "support/fake_clock.h"
#include "support/test_support.h"
#include "support/trace_recorder.h"
#include "volumes/directory_volume.h"

namespace {

using namespace std::chrono_literals;
using qa98::host::DeviceInput;
using qa98::host::HostKey;
using qa98::host::KeyAction;
using qa98::host::RealTimeHost;
using qa98::host::RealTimeSettings;
using qa98::host::Synchronisation;

// Counts of a busy loop that make one millisecond of virtual time at the default pace.
constexpr std::uint32_t kCountsPerMillisecond = 200;

using UserAction = std::function<void(DeviceInput&)>;

UserAction pressed(HostKey key) {
  return [key](DeviceInput& input) { input.key(key); };
}

UserAction typed(char character) {
  return pressed(qa98::host::keysForText(std::string(1, character)).front());
}

// A device that records what the core asks of it, on the test's clock: showing a picture may
// be made to take time, and the user's actions come in at the next look at the input.
class FakeDevice final : public qa98::host::RealTimeDevice {
 public:
  struct Present {
    qa98::host::HostClock::TimePoint start;
    qa98::host::HostClock::TimePoint end;
  };

  explicit FakeDevice(qa98::test::FakeClock& clock) : clock_(clock) {}

  bool present(const qa98::pc98::Machine& machine) override {
    (void)machine;
    const auto start = clock_.now();
    clock_.advance(presentCost);
    presents.push_back({start, clock_.now()});
    return true;
  }
  void takeInput(const qa98::pc98::Machine& machine, DeviceInput& input) override {
    (void)machine;
    while (!actions.empty()) {
      const UserAction action = std::move(actions.front());
      actions.pop_front();
      action(input);
    }
    if (ownWork && clock_.now() >= *ownWork) {
      ownWork.reset();
      pressed(qa98::host::escapeKey())(input);
    }
  }
  void playSound(const qa98::host::BuzzerEvents& events, Synchronisation synchronisation) override {
    (void)events;
    lastSynchronisation = synchronisation;
  }
  void noteKeyWait(const qa98::pc98::Machine& machine) override {
    (void)machine;
    ++keyWaits;
  }
  qa98::host::HostClock::TimePoint nextOwnWork(
      qa98::host::HostClock::TimePoint now) const override {
    (void)now;
    return ownWork.value_or(qa98::host::HostClock::kForever);
  }

  std::chrono::nanoseconds presentCost{0};
  std::vector<Present> presents;
  std::deque<UserAction> actions;
  // When set, the device has work of its own then, which types the ESC key (as the terminal
  // takes a lone ESC byte once nothing followed it).
  std::optional<qa98::host::HostClock::TimePoint> ownWork;
  Synchronisation lastSynchronisation = Synchronisation::realTime;
  int keyWaits = 0;

 private:
  qa98::test::FakeClock& clock_;
};

// An interrupt signal, raised by the test.
class FakeSignals final : public qa98::host::PendingSignals {
 public:
  bool take() override { return std::exchange(raised, false); }
  bool raised = false;
};

class RealTimeHostTest : public testing::Test {
 protected:
  void start(RealTimeSettings settings = {}) {
    settings.interrupts = &signals_;
    host_ = std::make_unique<RealTimeHost>(device_, clock_, std::move(settings));
    machine_.attachHost(host_.get());
  }
  void startWithKeys(std::string_view list, qa98::host::ScriptEnd end) {
    qa98::host::KeyScriptParse parsed = qa98::host::parseKeyScript(list);
    ASSERT_EQ(parsed.error, "");
    RealTimeSettings settings;
    settings.script = std::move(parsed.script);
    settings.scriptEnd = end;
    start(std::move(settings));
  }
  void SetUp() override { machine_.setTraceSink(&trace_); }
  void TearDown() override {
    machine_.attachHost(nullptr);
    machine_.setTraceSink(nullptr);
  }

  void write(std::string_view text) {
    machine_.consoleWriteBytes(qa98::ConsoleHandle::standardError, text);
  }
  // Virtual time moves on by `milliseconds`, a millisecond at a time, as a busy loop moves it;
  // the machine's own work takes `work` of real time per millisecond.
  void runFor(int milliseconds, std::chrono::nanoseconds work = 0ns) {
    for (int step = 0; step < milliseconds; ++step) {
      clock_.advance(work);
      machine_.advanceClock(kCountsPerMillisecond);
    }
  }

  qa98::test::FakeClock clock_;
  FakeDevice device_{clock_};
  FakeSignals signals_;
  qa98::test::TemporaryDirectory disk_;
  qa98::pc98::Machine machine_{std::make_unique<qa98::volumes::DirectoryVolume>(disk_.path())};
  qa98::test::TraceRecorder trace_;
  std::unique_ptr<RealTimeHost> host_;
};

// ---- Pacing ------------------------------------------------------------------------------

TEST_F(RealTimeHostTest, KeepsVirtualTimeInStepWithRealTimeBySleepingNeverBySpinning) {
  start();
  runFor(1000);
  // A frame's lead at most is left unslept; each sleep covers at least a frame.
  EXPECT_GE(clock_.slept(), 1000ms - 17ms);
  EXPECT_LE(clock_.slept(), 1000ms);
  EXPECT_LE(clock_.sleeps(), 60);
}

// After a wait for a key, a busy wait longer than a frame is slept in full before the program
// goes on, the first one included; a shorter one is slept with the next.
TEST_F(RealTimeHostTest, EveryBusyWaitAfterAKeyIsSleptWhenItEnds) {
  start();
  machine_.advanceClock(1000);  // time that passed before the key
  clock_.advance(3s);           // the user took a while to press it
  device_.actions.push_back(pressed(qa98::host::returnKey()));
  ASSERT_EQ(machine_.waitKey(), 0x0D);
  const auto realAtKey = clock_.now();
  const std::uint64_t virtualAtKey = machine_.virtualNanoseconds();
  struct Wait {
    std::uint32_t counts;
    std::chrono::milliseconds leftUnslept;
  };
  // 0.5 s, 0.1 s, 10 ms (under a frame: slept with the next), 0.25 s.
  for (const Wait wait :
       {Wait{100'000, 0ms}, Wait{20'000, 0ms}, Wait{2'000, 10ms}, Wait{50'000, 0ms}}) {
    SCOPED_TRACE(wait.counts);
    machine_.advanceClock(wait.counts);
    const auto virtualTime = std::chrono::nanoseconds(machine_.virtualNanoseconds() - virtualAtKey);
    EXPECT_EQ(virtualTime - (clock_.now() - realAtKey), wait.leftUnslept);
  }
}

// A key typed during a long sleep goes into the queue when it is typed, and the sleep then
// goes on for what remains.
TEST_F(RealTimeHostTest, AKeyTypedDuringASleepReachesTheQueueAtOnceAndTheSleepGoesOn) {
  start();
  machine_.advanceClock(1);
  const auto before = clock_.now();
  clock_.arriveAfter(300ms, [this] {
    device_.actions.push_back(typed('a'));
    EXPECT_EQ(machine_.keyQueueSize(), 0);
  });
  const int sleepsBefore = clock_.sleeps();
  machine_.advanceClock(200'000);  // one second
  EXPECT_EQ(machine_.keyQueueSize(), 1);
  EXPECT_TRUE(trace_.has("key a"));
  EXPECT_EQ(clock_.now() - before, 1s);
  EXPECT_EQ(clock_.sleeps() - sleepsBefore, 2);
}

// SIGTERM in the middle of a long paced wait (--speed=0.01, /W9999) ends the sleep at once; the
// break goes into the queue and nothing is slept any more, so the program takes it at its
// next console output.
TEST_F(RealTimeHostTest, AnInterruptSignalInTheMiddleOfALongSleepEndsTheRunAtOnce) {
  start();
  machine_.advanceClock(1);
  const auto before = clock_.now();
  clock_.arriveAfter(500ms, [this] { signals_.raised = true; });
  machine_.advanceClock(2'000'000);  // ten seconds
  EXPECT_EQ(clock_.now() - before, 500ms);
  EXPECT_TRUE(trace_.has("break"));
  machine_.advanceClock(2'000'000);
  EXPECT_EQ(clock_.now() - before, 500ms);
  EXPECT_THROW(write("x"), qa98::pc98::ProgramTerminated);
}

// The device's own work (a lone ESC to be taken as the key) ends a sleep when it is due.
TEST_F(RealTimeHostTest, AWaitForAKeyWakesWhenTheDevicesOwnWorkIsDue) {
  start();
  device_.ownWork = clock_.now() + 50ms;
  const auto before = clock_.now();
  EXPECT_EQ(machine_.waitKey(), 0x1B);
  EXPECT_EQ(clock_.now() - before, 50ms);
}

// ---- The picture -------------------------------------------------------------------------

TEST_F(RealTimeHostTest, PresentsOnlyWhenTheScreenHasChanged) {
  RealTimeSettings turbo;
  turbo.turbo = true;
  start(std::move(turbo));
  runFor(200, 1ms);
  EXPECT_EQ(device_.presents.size(), 1u);  // the first picture, then nothing new
  write("x");
  runFor(200, 1ms);
  EXPECT_EQ(device_.presents.size(), 2u);
  device_.actions.push_back(typed('a'));
  machine_.waitKey();
  EXPECT_EQ(device_.presents.size(), 2u);  // the wait shows the same picture: nothing is drawn
}

// A picture changed just before a sleep is shown before the sleep, however recent the last.
TEST_F(RealTimeHostTest, ShowsTheChangedPictureBeforeItSleeps) {
  start();
  machine_.advanceClock(1);
  write("x");
  const auto before = clock_.now();
  const std::size_t shown = device_.presents.size();
  machine_.advanceClock(100'000);  // half a second, slept
  ASSERT_EQ(device_.presents.size(), shown + 1);
  EXPECT_EQ(device_.presents.back().start, before);
}

// However long a frame takes to draw, the next one starts at least 1/60 s after it ended: a
// slow frame (a Debug build, a slow terminal) leaves the program its time instead of drawing
// every state it passes through.
TEST_F(RealTimeHostTest, AtMostSixtyFramesASecondWhateverAFrameCosts) {
  RealTimeSettings turbo;
  turbo.turbo = true;  // the frames alone move the clock on
  device_.presentCost = 30ms;
  start(std::move(turbo));
  for (int step = 0; step < 400; ++step) {
    write(step % 2 ? "a" : "b");
    clock_.advance(1ms);
    machine_.advanceClock(1);
  }
  const std::vector<FakeDevice::Present>& frames = device_.presents;
  ASSERT_GT(frames.size(), 10u);
  for (std::size_t index = 1; index < frames.size(); ++index) {
    EXPECT_GE(frames[index].start - frames[index - 1].end, RealTimeHost::kFrame)
        << "frame " << index;
  }
  const auto elapsed = frames.back().end - frames.front().start;
  EXPECT_LE(static_cast<double>(frames.size() - 1),
            std::chrono::duration<double>(elapsed).count() * 60.0);
}

// ---- Fast-forward ------------------------------------------------------------------------

struct FastForwardCase {
  const char* name;
  KeyAction on;
  KeyAction off;
};

class RealTimeHostFastForward : public RealTimeHostTest,
                                public testing::WithParamInterface<FastForwardCase> {};

// Held (the window's and the page's Tab) or toggled (the terminal's), fast-forward runs free of
// real time, sound unsynchronised; let go, the pace starts again from that moment, so the
// free-running stretch is never slept afterwards.
TEST_P(RealTimeHostFastForward, RunsFreeUntilItEndsThenPacesFromThatMoment) {
  start();
  device_.actions.push_back(pressed(qa98::host::hostAction(GetParam().on)));
  runFor(1000, 100us);
  EXPECT_TRUE(host_->isFastForwarding());
  EXPECT_EQ(clock_.sleeps(), 0);
  EXPECT_EQ(device_.lastSynchronisation, Synchronisation::unsynchronised);
  device_.actions.push_back(pressed(qa98::host::hostAction(GetParam().off)));
  runFor(1000, 100us);
  EXPECT_FALSE(host_->isFastForwarding());
  EXPECT_GT(clock_.sleeps(), 0);  // paced again
  EXPECT_LE(clock_.slept(), 1000ms);
  EXPECT_EQ(device_.lastSynchronisation, Synchronisation::realTime);
}

INSTANTIATE_TEST_SUITE_P(
    RealTimeHost, RealTimeHostFastForward,
    testing::Values(FastForwardCase{"Held", KeyAction::fastForwardStart, KeyAction::fastForwardEnd},
                    FastForwardCase{"Toggled", KeyAction::fastForwardToggle,
                                    KeyAction::fastForwardToggle}),
    [](const testing::TestParamInfo<FastForwardCase>& info) { return info.param.name; });

// The terminal's fast-forward (a toggle: it sees no key up) lasts until the next wait for a
// key; the window's lasts while Tab is held.
TEST_F(RealTimeHostTest, AToggledFastForwardEndsAtTheNextWaitForAKeyAHeldOneDoesNot) {
  start();
  for (const KeyAction action : {KeyAction::fastForwardToggle, KeyAction::fastForwardStart}) {
    SCOPED_TRACE(static_cast<int>(action));
    device_.actions.push_back(pressed(qa98::host::hostAction(action)));
    runFor(10, 1ms);
    ASSERT_TRUE(host_->isFastForwarding());
    device_.actions.push_back(typed('a'));
    machine_.waitKey();
    EXPECT_EQ(host_->isFastForwarding(), action == KeyAction::fastForwardStart);
  }
}

// ---- Keys and breaks ---------------------------------------------------------------------

// Keys and the break go into the machine, traced as the --keys script names them.
TEST_F(RealTimeHostTest, TypesKeysAndTheBreakTracedAsTheScriptNamesThem) {
  start();
  device_.actions = {pressed(qa98::host::returnKey()), pressed(qa98::host::escapeKey()),
                     pressed(qa98::host::hostAction(KeyAction::consoleBreak))};
  EXPECT_EQ(machine_.waitKey(), 0x0D);
  EXPECT_EQ(machine_.waitKey(), 0x1B);
  EXPECT_THROW(machine_.waitKey(), qa98::pc98::ProgramTerminated);
  EXPECT_EQ(trace_.linesStartingWith("key"),
            (std::vector<std::string>{"key ret", "key esc", "key ctrl-c"}));
}

// What belongs to one device alone is left to it, untouched.
TEST_F(RealTimeHostTest, LeavesTheDevicesOwnActionsToIt) {
  start();
  for (const KeyAction action : {KeyAction::none, KeyAction::saveScreenshot,
                                 KeyAction::toggleFullscreen, KeyAction::toggleSound}) {
    device_.actions.push_back(pressed(HostKey{action, 0, 0}));
  }
  runFor(100);
  EXPECT_EQ(machine_.keyQueueSize(), 0);
  EXPECT_FALSE(trace_.has("key"));
}

struct Ending {
  const char* name;
  std::function<void(FakeDevice&, FakeSignals&)> cause;
  int queuedKeysLeft;
};

class RealTimeHostEnding : public RealTimeHostTest, public testing::WithParamInterface<Ending> {};

// The window closed, the terminal gone, an interrupt signal: the console break, traced
// "break". Starting the page again on other sets puts it ahead of the keys typed before it.
TEST_P(RealTimeHostEnding, EndsTheRunAsABreakTracedAsSuch) {
  start();
  device_.actions.push_back(typed('q'));
  GetParam().cause(device_, signals_);
  EXPECT_THROW(
      {
        while (true) machine_.waitKey();
      },
      qa98::pc98::ProgramTerminated);
  EXPECT_EQ(std::count(trace_.lines.begin(), trace_.lines.end(), "break"), 1);
  EXPECT_EQ(trace_.linesStartingWith("waitKey -> 113").size(),
            static_cast<std::size_t>(GetParam().queuedKeysLeft));
}

INSTANTIATE_TEST_SUITE_P(
    RealTimeHost, RealTimeHostEnding,
    testing::Values(Ending{"DeviceGone",
                           [](FakeDevice& device, FakeSignals&) {
                             device.actions.push_back([](DeviceInput& input) { input.endRun(); });
                           },
                           1},
                    Ending{"AheadOfKeys",
                           [](FakeDevice& device, FakeSignals&) {
                             device.actions.push_back(
                                 [](DeviceInput& input) { input.endRunAheadOfKeys(); });
                           },
                           0},
                    Ending{"Signal",
                           [](FakeDevice&, FakeSignals& signals) { signals.raised = true; }, 0}),
    [](const testing::TestParamInfo<Ending>& info) { return info.param.name; });

// Inside a long file read no frame is drawn and no time passes, yet an interrupt signal or a
// Ctrl-C typed on the device ends it within the next 64 KiB.
TEST_F(RealTimeHostTest, ASignalOrCtrlCEndsALongReadWithoutAFrame) {
  start();
  machine_.advanceClock(1);
  for (const bool signal : {true, false}) {
    SCOPED_TRACE(signal ? "signal" : "Ctrl-C");
    qa98::test::TemporaryDirectory disk;
    qa98::test::writeWholeFile(disk.path() / "qatxt.1", "");
    ASSERT_EQ(truncate((disk.path() / "qatxt.1").c_str(), 1 << 22), 0);
    qa98::pc98::Machine reader(std::make_unique<qa98::volumes::DirectoryVolume>(disk.path()));
    reader.attachHost(host_.get());
    const std::size_t frames = device_.presents.size();
    const int handle = reader.openFile("qatxt.1");
    ASSERT_GE(handle, 0);
    if (signal) {
      signals_.raised = true;
    } else {
      device_.actions.push_back(pressed(qa98::host::hostAction(KeyAction::consoleBreak)));
      clock_.advance(20ms);  // the device is asked only so often
    }
    std::uint64_t read = 0;
    EXPECT_THROW(
        {
          while (reader.readByte(handle) >= 0) ++read;
        },
        qa98::pc98::ProgramTerminated);
    EXPECT_LE(read, 2 * qa98::pc98::kBreakPollBytes);
    EXPECT_EQ(device_.presents.size(), frames);
    reader.attachHost(nullptr);
  }
}

// ---- The key script ----------------------------------------------------------------------

TEST_F(RealTimeHostTest, ScriptedKeysAtEachWaitTheUsersKeysFirstAndABreakAtTheEnd) {
  startWithKeys("down,ret", qa98::host::ScriptEnd::endsTheRun);
  EXPECT_EQ(machine_.waitKey(), 0x0A);
  device_.actions.push_back(typed('q'));  // the user types while the script runs
  EXPECT_EQ(machine_.waitKey(), 'q');
  EXPECT_EQ(machine_.waitKey(), 0x0D);
  EXPECT_THROW(machine_.waitKey(), qa98::pc98::ProgramTerminated);
  EXPECT_EQ(std::count(trace_.lines.begin(), trace_.lines.end(), "break"), 1);
}

// Where the user's keys follow the script (the page), a used-up script waits for the user.
TEST_F(RealTimeHostTest, TypesTheScriptAtTheWaitsThenWaitsForTheUser) {
  startWithKeys("a+esc,c", qa98::host::ScriptEnd::userKeysFollow);
  EXPECT_EQ(machine_.waitKey(), 'a');
  EXPECT_EQ(machine_.waitKey(), 0x1B);
  EXPECT_EQ(machine_.readPort(0x41), qa98::pc98::kScanEscape);
  EXPECT_EQ(machine_.waitKey(), 'c');
  const int sleepsBefore = clock_.sleeps();
  clock_.arriveAfter(2s, [this] { device_.actions.push_back(typed('d')); });
  EXPECT_EQ(machine_.waitKey(), 'd');
  EXPECT_EQ(device_.keyWaits, 3);
  EXPECT_EQ(clock_.sleeps() - sleepsBefore, 1);
}

}  // namespace
