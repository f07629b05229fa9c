#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "hosts/key_input.h"
#include "hosts/real_time_pacer.h"
#include "machine/machine.h"
#include "support/fake_clock.h"
#include "support/trace_recorder.h"

namespace {

using qa98::host::HostKey;
using qa98::host::KeyAction;
using qa98::host::KeyInput;

class KeyInputTest : public testing::Test {
 protected:
  void SetUp() override { machine_.setTraceSink(&trace_); }
  void TearDown() override { machine_.setTraceSink(nullptr); }

  qa98::pc98::Machine machine_;
  qa98::test::TraceRecorder trace_;
  qa98::test::FakeClock clock_;
  qa98::host::RealTimePacer pacer_{clock_};
  KeyInput keys_;
};

// Keys and the break go into the machine, traced as the --keys script names them, and count
// as typed for the wait.
TEST_F(KeyInputTest, TypesKeysAndTheBreakTracedAsTheScriptNamesThem) {
  keys_.startWait();
  EXPECT_FALSE(keys_.typedSomething());
  EXPECT_TRUE(keys_.apply(qa98::host::returnKey(), machine_, pacer_));
  EXPECT_TRUE(keys_.typedSomething());
  keys_.type(qa98::host::escapeKey(), machine_);
  EXPECT_TRUE(keys_.apply(qa98::host::hostAction(KeyAction::consoleBreak), machine_, pacer_));
  EXPECT_EQ(trace_.linesStartingWith("key"),
            (std::vector<std::string>{"key ret", "key esc", "key ctrl-c"}));
  EXPECT_EQ(machine_.waitKey(), 0x0D);
  EXPECT_EQ(machine_.waitKey(), 0x1B);
  EXPECT_THROW(machine_.waitKey(), qa98::pc98::ProgramTerminated);
  keys_.startWait();
  EXPECT_FALSE(keys_.typedSomething());
}

// Tab held runs free; let go, the pace starts again from that moment, so the free-running
// stretch is never slept afterwards.
TEST_F(KeyInputTest, TabHeldRunsFreeAndLetGoPacesAgainFromThatMoment) {
  EXPECT_TRUE(keys_.apply(qa98::host::hostAction(KeyAction::fastForwardStart), machine_, pacer_));
  EXPECT_TRUE(keys_.isFastForwarding());
  EXPECT_FALSE(keys_.typedSomething());
  pacer_.lead(0);                  // the reference at virtual time 0
  machine_.advanceClock(200'000);  // a second of virtual time, run free
  EXPECT_TRUE(keys_.apply(qa98::host::hostAction(KeyAction::fastForwardEnd), machine_, pacer_));
  EXPECT_FALSE(keys_.isFastForwarding());
  EXPECT_EQ(pacer_.lead(machine_.virtualNanoseconds()), std::chrono::nanoseconds::zero());
}

// What belongs to one host alone is left to it, untouched.
TEST_F(KeyInputTest, LeavesTheHostsOwnActionsToIt) {
  for (const KeyAction action : {KeyAction::none, KeyAction::saveScreenshot,
                                 KeyAction::toggleFullscreen, KeyAction::toggleSound}) {
    SCOPED_TRACE(static_cast<int>(action));
    keys_.startWait();
    EXPECT_FALSE(keys_.apply(HostKey{action, 0, 0}, machine_, pacer_));
    EXPECT_FALSE(keys_.typedSomething());
  }
  EXPECT_EQ(machine_.keyQueueSize(), 0);
  EXPECT_TRUE(trace_.lines.empty());
}

}  // namespace
