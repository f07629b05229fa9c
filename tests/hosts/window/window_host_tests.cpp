#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "support/headless_run.h"
#include "support/window_session.h"

namespace {

using qa98::test::RgbImage;
using qa98::test::WindowSession;

constexpr int kScale = 2;

struct Input {
  const char* name;
  // xdotool commands for: Return, Down, Escape, Escape. "WINDOW" stands for the window.
  std::vector<std::vector<std::string>> steps;
};

class WindowHostInput : public testing::TestWithParam<Input> {};

// The real binary in a real window: at each wait for a key, what the window shows is the
// snapshot the host wrote, pixel for pixel at scale 2; the keys or mouse actions that the X
// server delivers move the program from the title menu through a presentation and back to its
// end.
TEST_P(WindowHostInput, ShowsEveryKeyWaitPixelForPixelAndTakesInputFromTheServer) {
  WindowSession session({"--scale=2", "--speed=20"});
  ASSERT_EQ(session.problem(), "");
  const std::vector<std::vector<std::string>>& steps = GetParam().steps;
  for (std::size_t step = 0; step < steps.size(); ++step) {
    SCOPED_TRACE("snapshot " + std::to_string(step + 1));
    RgbImage snapshot;
    ASSERT_TRUE(session.waitForSnapshot(static_cast<int>(step + 1), snapshot))
        << session.readerErrors();
    RgbImage shown;
    ASSERT_TRUE(session.screenshot(session.window(), shown));
    EXPECT_EQ(shown.width, snapshot.width * kScale);
    EXPECT_TRUE(qa98::test::showsScaledAndCentred(shown, snapshot, kScale));
    std::vector<std::string> command = steps[step];
    for (std::string& argument : command) {
      if (argument == "WINDOW") argument = session.window();
    }
    ASSERT_TRUE(session.xdotool(command));
  }
  const std::optional<int> status = session.reader().waitForExit(qa98::test::kWindowStepTimeout);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 1);
  EXPECT_EQ(qa98::test::countSnapshots(session.snapshots()), 4);
}

// Menu; Return: the set is presented; Down: no further answer, the same screen; Escape: back
// to the menu; Escape: the end. The mouse: left button Return, wheel down, right button ESC.
INSTANTIATE_TEST_SUITE_P(
    WindowHost, WindowHostInput,
    testing::Values(
        Input{"Keyboard",
              {{"key", "Return"}, {"key", "Down"}, {"key", "Escape"}, {"key", "Escape"}}},
        Input{"Mouse",
              {{"mousemove", "--window", "WINDOW", "300", "300", "click", "1"},
               {"mousemove", "--window", "WINDOW", "300", "300", "click", "5"},
               {"mousemove", "--window", "WINDOW", "300", "300", "click", "3"},
               {"mousemove", "--window", "WINDOW", "300", "300", "click", "3"}}}),
    [](const testing::TestParamInfo<Input>& info) { return info.param.name; });

// --keys types its groups in the window as headless: one at each wait for a key, and when the
// list is used up the run ends as with Ctrl-C.
TEST(WindowHost, ScriptedKeysAreTypedAtEachWaitAndTheirEndEndsTheRun) {
  WindowSession session({"--speed=20", "--keys=ret,down,esc"});
  ASSERT_EQ(session.problem(), "");
  const std::optional<int> status = session.reader().waitForExit(qa98::test::kWindowStepTimeout);
  ASSERT_TRUE(status.has_value()) << session.readerErrors();
  EXPECT_EQ(*status, 1);
  EXPECT_EQ(qa98::test::countSnapshots(session.snapshots()), 4);
  const std::optional<qa98::test::Snapshot> last = qa98::test::readSnapshot(session.snapshots(), 4);
  ASSERT_TRUE(last.has_value());
  EXPECT_TRUE(last->contains("set")) << last->screen();  // the menu, with the set's title
  EXPECT_FALSE(qa98::test::readSnapshot(session.snapshots(), 3)->contains(" set"));
}

// SIGTERM while the program waits five seconds after a typed byte (/W9999) ends the run at
// once, through the program's screen restore (status 1), not when the wait is over.
TEST(WindowHost, SigtermInALongPacedWaitEndsTheRunAtOnce) {
  WindowSession session({"--keys=ret", "/W9999"});
  ASSERT_EQ(session.problem(), "");
  RgbImage menu;
  ASSERT_TRUE(session.waitForSnapshot(1, menu)) << session.readerErrors();
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the opening pause, then a byte's wait
  ASSERT_TRUE(session.reader().sendSignal(SIGTERM));
  const std::optional<int> status = session.reader().waitForExit(std::chrono::seconds(1));
  ASSERT_TRUE(status.has_value()) << "still running a second after SIGTERM";
  EXPECT_EQ(*status, 1);
}

}  // namespace
