#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <deque>
#include <string>
#include <vector>

#include "hosts/automation/key_script.h"
#include "hosts/terminal/terminal_host.h"
#include "machine/machine.h"
#include "support/fake_clock.h"
#include "support/shown_screen.h"
#include "support/test_support.h"
#include "volumes/directory_volume.h"

namespace {

using namespace std::chrono_literals;
using qa98::host::TerminalHost;
using qa98::pc98::Machine;

constexpr int kSixteenColourMode = 85;

// A terminal for the host to draw on and read from, on a fake clock: writing a frame can be
// made to take time, and reading with nothing to read lets the time asked for pass.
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
  qa98::host::TerminalRead read(int timeoutMilliseconds) override {
    if (!input.empty()) {
      qa98::host::TerminalRead read{input.front(), false};
      input.pop_front();
      return read;
    }
    // Nothing will ever come: a test that waits for a key it never gives ends as a break.
    if (timeoutMilliseconds != 0 && ++emptyWaits > 100) return {{}, true};
    clock_.advance(std::chrono::milliseconds(timeoutMilliseconds < 0 ? 0 : timeoutMilliseconds));
    return {};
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
  int emptyWaits = 0;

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
  void useKeys(std::string_view list) {
    qa98::host::KeyScriptParse parse = qa98::host::parseKeyScript(list);
    ASSERT_EQ(parse.error, "");
    options_.keys = parse.script;
  }
  void TearDown() override { machine_.attachHost(nullptr); }

  qa98::test::FakeClock clock_;
  qa98::host::HostOptions options_;
  qa98::host::HostContext context_{options_};
  Machine machine_;
  std::unique_ptr<FakeTerminal> unusedTerminal_ = std::make_unique<FakeTerminal>(clock_);
  FakeTerminal* terminal_ = unusedTerminal_.get();
  std::unique_ptr<TerminalHost> host_;
};

// However long a frame takes to draw, the next one starts at least 1/60 s after it ended: a
// slow frame (a Debug build, a slow terminal) leaves the program its time instead of drawing
// every state it passes through.
TEST_F(TerminalHostTest, AtMostSixtyFramesASecondWhateverAFrameCosts) {
  options_.turbo = true;  // the frames alone move the clock on
  terminal().frameCost = 30ms;
  host();
  for (int step = 0; step < 400; ++step) {
    machine_.consoleWriteBytes(qa98::ConsoleHandle::standardError, step % 2 ? "a" : "b");
    clock_.advance(1ms);
    machine_.advanceClock(1);
  }
  const std::vector<FakeTerminal::Frame>& frames = terminal().frames;
  ASSERT_GT(frames.size(), 10u);
  for (std::size_t index = 1; index < frames.size(); ++index) {
    EXPECT_GE(frames[index].start - frames[index - 1].end, TerminalHost::kFrameInterval)
        << "frame " << index;
  }
  const auto elapsed = frames.back().end - frames.front().start;
  EXPECT_LE(static_cast<double>(frames.size() - 1),
            std::chrono::duration<double>(elapsed).count() * 60.0);
}

TEST_F(TerminalHostTest, ScriptedKeysAtEachWaitTheUsersKeysFirstAndABreakAtTheEnd) {
  useKeys("down,ret");
  host();
  EXPECT_EQ(machine_.waitKey(), 0x0A);
  terminal().input.push_back("q");  // the user types while the script runs
  EXPECT_EQ(machine_.waitKey(), 'q');
  EXPECT_EQ(machine_.waitKey(), 0x0D);
  EXPECT_THROW(machine_.waitKey(), qa98::pc98::ProgramTerminated);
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

// Inside a long file read no frame is drawn and no time passes, yet an interrupt signal or a
// Ctrl-C typed in the terminal ends it within the next 64 KiB.
TEST_F(TerminalHostTest, ASignalOrCtrlCEndsALongReadWithoutAFrame) {
  for (const char* typed : {"", "\x03"}) {
    SCOPED_TRACE(*typed == '\0' ? "SIGINT" : "Ctrl-C");
    qa98::test::TemporaryDirectory disk;
    qa98::test::writeWholeFile(disk.path() / "qatxt.1", "");
    ASSERT_EQ(truncate((disk.path() / "qatxt.1").c_str(), 1 << 22), 0);
    Machine reader(std::make_unique<qa98::volumes::DirectoryVolume>(disk.path()));
    reader.attachHost(&host());
    const std::size_t frames = terminal().frames.size();
    const int handle = reader.openFile("qatxt.1");
    ASSERT_GE(handle, 0);
    if (*typed == '\0') {
      std::raise(SIGINT);
    } else {
      terminal().input.push_back(typed);
      clock_.advance(20ms);  // the terminal is read only so often
    }
    std::uint64_t read = 0;
    EXPECT_THROW(
        {
          while (reader.readByte(handle) >= 0) ++read;
        },
        qa98::pc98::ProgramTerminated);
    EXPECT_LE(read, 2 * qa98::pc98::kBreakPollBytes);
    EXPECT_EQ(terminal().frames.size(), frames);
    reader.attachHost(nullptr);
  }
}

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
