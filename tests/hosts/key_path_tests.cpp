#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "hosts/key_path.h"
#include "machine/key_codes.h"
#include "machine/machine.h"
#include "support/trace_recorder.h"

namespace {

using qa98::host::BreakCause;
using qa98::host::KeyPath;

class FakeSignals final : public qa98::host::PendingSignals {
 public:
  bool take() override { return std::exchange(raised, false); }
  bool raised = false;
};

class KeyPathTest : public testing::Test {
 protected:
  void SetUp() override { machine_.setTraceSink(&trace_); }
  void TearDown() override { machine_.setTraceSink(nullptr); }

  qa98::pc98::Machine machine_;
  qa98::test::TraceRecorder trace_;
  FakeSignals signals_;
  KeyPath keys_{&signals_};
};

// Whichever way a key comes (a real key, a scripted one under its script's name, Ctrl-C), it
// is traced as the --keys script names it and counts as typed for the wait; a break from
// outside is traced "break". After any break the run is ending.
TEST_F(KeyPathTest, TracesEachKeyAsTheScriptNamesItAndABreakFromOutsideAsBreak) {
  keys_.startWait();
  EXPECT_FALSE(keys_.typedSomething());
  keys_.type(machine_, qa98::host::returnKey());
  EXPECT_TRUE(keys_.typedSomething());
  keys_.typeNamed(machine_, 0x1B, qa98::pc98::kScanFunction1, "esc-code");
  keys_.typeBreak(machine_, BreakCause::key);
  EXPECT_TRUE(keys_.isRunEnding());
  keys_.typeBreak(machine_, BreakCause::outside);
  EXPECT_EQ(trace_.lines,
            (std::vector<std::string>{"key ret", "key esc-code", "key ctrl-c", "break"}));
  EXPECT_EQ(machine_.waitKey(), 0x0D);
  EXPECT_EQ(machine_.waitKey(), 0x1B);
  EXPECT_THROW(machine_.waitKey(), qa98::pc98::ProgramTerminated);
  keys_.startWait();
  EXPECT_FALSE(keys_.typedSomething());
}

// An interrupt signal is a break traced "break": queued where the program runs on to it, or,
// inside a long read, taken by the machine at once; each signal once.
TEST_F(KeyPathTest, AnInterruptSignalIsABreakQueuedOrTakenAtOnce) {
  EXPECT_FALSE(keys_.typeInterrupt(machine_));
  EXPECT_FALSE(keys_.takeInterrupt(machine_));
  signals_.raised = true;
  EXPECT_TRUE(keys_.takeInterrupt(machine_));
  EXPECT_EQ(machine_.keyQueueSize(), 0);
  EXPECT_TRUE(keys_.isRunEnding());
  signals_.raised = true;
  EXPECT_TRUE(keys_.typeInterrupt(machine_));
  EXPECT_FALSE(keys_.typeInterrupt(machine_));
  EXPECT_EQ(machine_.keyQueueSize(), 1);
  EXPECT_EQ(trace_.lines, (std::vector<std::string>{"break", "break"}));
}

}  // namespace
