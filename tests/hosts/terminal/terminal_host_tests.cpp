#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <string>
#include <vector>

#include "hosts/terminal/terminal_host.h"
#include "machine/key_codes.h"
#include "machine/machine.h"
#include "support/fake_clock.h"
#include "support/shown_screen.h"
#include "support/test_support.h"
#include "support/trace_recorder.h"

namespace {

using namespace std::chrono_literals;
using qa98::host::TerminalHost;
using qa98::pc98::Machine;

constexpr int kSixteenColourMode = 85;

// A terminal for the host to draw on and read from, on a fake clock: writing a frame can be
// made to take time.
class FakeTerminal final : public qa98::host::TerminalDevice {
 public:
  struct Frame {
    qa98::host::HostClock::TimePoint start;
    qa98::host::HostClock::TimePoint end;
    std::string bytes;
  };

  explicit FakeTerminal(qa98::test::FakeClock& clock) : clock_(clock) {}

  void write(std::string_view bytes) override {
    const auto start = clock_.now();
    clock_.advance(frameCost);
    frames.push_back({start, clock_.now(), std::string(bytes)});
    if (bytes.find("\x1b[2J") != std::string_view::npos) events.push_back("clear");
  }
  qa98::host::TerminalRead read() override {
    if (input.empty()) return {};
    qa98::host::TerminalRead read{input.front(), false};
    input.pop_front();
    return read;
  }
  qa98::host::TerminalSize size() override { return terminalSize; }
  void takeOver() override { events.push_back("take over"); }
  void giveBack() override { events.push_back("give back"); }
  void stopProcess() override { events.push_back("stop"); }

  std::chrono::nanoseconds frameCost{0};
  std::vector<Frame> frames;
  std::vector<std::string> events;
  std::deque<std::string> input;
  qa98::host::TerminalSize terminalSize = qa98::host::kMachineScreenSize;

 private:
  qa98::test::FakeClock& clock_;
};

class TerminalHostTest : public testing::Test {
 protected:
  // The host is made on first use, so that a test sets its options and terminal first.
  TerminalHost& host() {
    if (!host_) {
      host_ = std::make_unique<TerminalHost>(context_, std::move(unusedTerminal_),
                                             qa98::host::ColourDepth::trueColour, clock_);
      machine_.attachHost(host_.get());
      machine_.setVideoMode(kSixteenColourMode);
    }
    return *host_;
  }
  FakeTerminal& terminal() { return *terminal_; }
  void SetUp() override { machine_.setTraceSink(&trace_); }
  void TearDown() override {
    machine_.attachHost(nullptr);
    machine_.setTraceSink(nullptr);
  }

  qa98::test::FakeClock clock_;
  qa98::host::HostOptions options_;
  qa98::host::HostContext context_{options_};
  Machine machine_;
  qa98::test::TraceRecorder trace_;
  std::unique_ptr<FakeTerminal> unusedTerminal_ = std::make_unique<FakeTerminal>(clock_);
  FakeTerminal* terminal_ = unusedTerminal_.get();
  std::unique_ptr<TerminalHost> host_;
};

// The keys typed in the terminal go into the machine traced as the window's are, and as the
// --keys script names them.
TEST_F(TerminalHostTest, TheUsersKeysAreTracedAsTheScriptNamesThem) {
  host();
  terminal().input = {"q", "\r\x1b[A", "\x03"};
  EXPECT_EQ(machine_.waitKey(), 'q');
  EXPECT_EQ(machine_.waitKey(), 0x0D);
  EXPECT_EQ(machine_.waitKey(), 0x0B);
  EXPECT_THROW(machine_.waitKey(), qa98::pc98::ProgramTerminated);
  EXPECT_EQ(trace_.linesStartingWith("key"),
            (std::vector<std::string>{"key q", "key ret", "key up", "key ctrl-c"}));
}

// A lone ESC byte is the ESC key once nothing has followed it for 50 ms: the wait for a key
// wakes then, not later.
TEST_F(TerminalHostTest, ALoneEscIsTheEscKeyFiftyMillisecondsLater) {
  host();
  terminal().input.push_back("\x1b");
  const auto before = clock_.now();
  EXPECT_EQ(machine_.waitKey(), 0x1B);
  EXPECT_EQ(machine_.readPort(0x41), qa98::pc98::kScanEscape);
  EXPECT_EQ(clock_.now() - before, qa98::host::TerminalAdapter::kEscapeWait);
}

// SIGTERM in the middle of a long paced wait ends the sleep at once and the run with it.
TEST_F(TerminalHostTest, SigtermInTheMiddleOfALongPacedWaitEndsTheRunAtOnce) {
  host();
  machine_.advanceClock(1);
  const auto before = clock_.now();
  clock_.arriveAfter(300ms, [] { std::raise(SIGTERM); });
  machine_.advanceClock(2'000'000);  // ten seconds
  EXPECT_EQ(clock_.now() - before, 300ms);
  EXPECT_THROW(machine_.consoleWriteBytes(qa98::ConsoleHandle::standardError, "x"),
               qa98::pc98::ProgramTerminated);
}

// Tab is the host's: the machine runs free of real time until the program next waits for a
// key, and never sees the Tab.
TEST_F(TerminalHostTest, TabFastForwardsUntilTheNextWaitForAKey) {
  terminal().input.push_back("\t");
  host();
  for (int step = 0; step < 100; ++step) machine_.advanceClock(2'000);  // 1 s
  EXPECT_TRUE(host().isFastForwarding());
  EXPECT_EQ(clock_.slept(), 0ns);
  EXPECT_EQ(machine_.keyQueueSize(), 0);

  terminal().input.push_back("\r");
  EXPECT_EQ(machine_.waitKey(), 0x0D);
  EXPECT_FALSE(host().isFastForwarding());
  const auto before = clock_.now();
  machine_.advanceClock(100'000);  // 0.5 s, slept in full again
  EXPECT_EQ(clock_.now() - before, 500ms);
}

struct Suspension {
  const char* name;
  std::string key;  // typed, or empty for the signal
  int signal;
};

class TerminalHostSuspension : public TerminalHostTest,
                               public testing::WithParamInterface<Suspension> {};

// Ctrl-Z, and SIGTSTP from outside, give the terminal back before the process stops; when it
// continues, the terminal is taken over again and drawn anew from a clear screen.
TEST_P(TerminalHostSuspension, GivesTheTerminalBackAndDrawsAnewOnContinuing) {
  host();
  machine_.advanceClock(1);
  terminal().events.clear();
  if (GetParam().key.empty()) {
    std::raise(GetParam().signal);
  } else {
    terminal().input.push_back(GetParam().key);
  }
  clock_.advance(20ms);
  machine_.advanceClock(1);
  EXPECT_EQ(terminal().events,
            (std::vector<std::string>{"give back", "stop", "take over", "clear"}));
  qa98::test::ShownScreen shown;
  shown.apply(terminal().frames.back().bytes);
  EXPECT_TRUE(shown.cell(0, 0).background.has_value());  // every row drawn
  EXPECT_EQ(machine_.keyQueueSize(), 0);
}

INSTANTIATE_TEST_SUITE_P(TerminalHost, TerminalHostSuspension,
                         testing::Values(Suspension{"CtrlZ", "\x1a", 0},
                                         Suspension{"Sigtstp", "", SIGTSTP}),
                         [](const testing::TestParamInfo<Suspension>& info) {
                           return info.param.name;
                         });

// Continued after a stop the host could not see coming (SIGSTOP): taken over and drawn anew.
TEST_F(TerminalHostTest, ContinuingAfterAStopFromOutsideDrawsAnew) {
  host();
  machine_.advanceClock(1);
  terminal().events.clear();
  std::raise(SIGCONT);
  clock_.advance(20ms);
  machine_.advanceClock(1);
  EXPECT_EQ(terminal().events, (std::vector<std::string>{"take over", "clear"}));
}

class TerminalHostQuit : public TerminalHostTest, public testing::WithParamInterface<Suspension> {};

// Ctrl-\ and SIGQUIT end the run as Ctrl-C does, through the program's screen restore; the
// terminal is given back when the host goes.
TEST_P(TerminalHostQuit, EndsTheRunAsABreak) {
  host();
  if (GetParam().key.empty()) {
    std::raise(GetParam().signal);
  } else {
    terminal().input.push_back(GetParam().key);
  }
  EXPECT_THROW(machine_.waitKey(), qa98::pc98::ProgramTerminated);
}

INSTANTIATE_TEST_SUITE_P(TerminalHost, TerminalHostQuit,
                         testing::Values(Suspension{"CtrlBackslash", "\x1c", 0},
                                         Suspension{"Sigquit", "", SIGQUIT}),
                         [](const testing::TestParamInfo<Suspension>& info) {
                           return info.param.name;
                         });

// A terminal too small shows the notice while the program runs on; after SIGWINCH tells of a
// terminal large enough, the picture is drawn whole.
TEST_F(TerminalHostTest, ASmallTerminalShowsTheNoticeAndThePictureComesBack) {
  terminal().terminalSize = {80, 24};
  host();
  machine_.consoleWriteBytes(qa98::ConsoleHandle::standardError, "\x1b[25;1Hlast row");
  terminal().input.push_back("\r");
  EXPECT_EQ(machine_.waitKey(), 0x0D);  // the program goes on meanwhile
  qa98::test::ShownScreen small;
  for (const FakeTerminal::Frame& frame : terminal().frames) small.apply(frame.bytes);
  EXPECT_NE(small.text(11).find("80 x 25"), std::string::npos) << small.text(11);
  EXPECT_NE(small.text(12).find("80 x 24"), std::string::npos) << small.text(12);
  EXPECT_EQ(small.text(24).find("last row"), std::string::npos);

  terminal().terminalSize = {100, 30};
  std::raise(SIGWINCH);
  clock_.advance(20ms);
  machine_.advanceClock(1);
  qa98::test::ShownScreen large;
  large.apply(terminal().frames.back().bytes);
  EXPECT_EQ(large.text(24).substr(0, 8), "last row");
}

}  // namespace
