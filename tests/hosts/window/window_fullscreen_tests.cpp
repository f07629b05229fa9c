#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/window_session.h"

namespace {

using qa98::test::RgbImage;
using qa98::test::WindowManager;
using qa98::test::WindowSession;

// On the 1600 × 1000 screen the picture fits twice its size.
constexpr int kScale = 2;

class WindowFullscreen : public testing::TestWithParam<WindowManager> {};

// Fullscreen from the start, off with Alt+Enter, on and off with F11: in fullscreen the whole
// screen shows the snapshot, scaled and centred with black around it; back in the window, the
// window shows it at scale 2. With a window manager, which SDL asks for fullscreen, and
// without one, where qa98 places the window itself. Then the window's other toggles: its least
// size, and the sound (F9) said in the title.
TEST_P(WindowFullscreen, EveryToggleShowsTheSnapshotScaledAndCentred) {
  WindowSession session({"--fullscreen", "--scale=3"}, GetParam());
  ASSERT_EQ(session.problem(), "");
  // --scale=3 does not fit a 1600 × 1000 screen: reduced, with one line.
  RgbImage snapshot;
  ASSERT_TRUE(session.waitForSnapshot(1, snapshot)) << session.readerErrors();
  EXPECT_EQ(session.readerErrors(),
            "qa98: --scale=3 does not fit the screen (1600 x 1000); using 2\n");

  const auto screenShows = [&](const std::string& window) {
    return [&session, &snapshot, window] {
      RgbImage shown;
      if (!session.screenshot(window, shown)) return testing::AssertionFailure() << "no shot";
      if (window != "root" && shown.width != snapshot.width * kScale) {
        return testing::AssertionFailure() << "window is " << shown.width << " wide";
      }
      return qa98::test::showsScaledAndCentred(shown, snapshot, kScale);
    };
  };
  EXPECT_TRUE(qa98::test::eventually(screenShows("root"))) << "fullscreen from the start";
  ASSERT_TRUE(session.xdotool({"key", "alt+Return"}));
  EXPECT_TRUE(qa98::test::eventually(screenShows(session.window()))) << "back in the window";
  ASSERT_TRUE(session.xdotool({"key", "F11"}));
  EXPECT_TRUE(qa98::test::eventually(screenShows("root"))) << "fullscreen again";
  ASSERT_TRUE(session.xdotool({"key", "F11"}));
  EXPECT_TRUE(qa98::test::eventually(screenShows(session.window()))) << "the window again";

  // Made smaller than the picture at scale 1, the window comes back to that size.
  ASSERT_TRUE(session.xdotool({"windowsize", session.window(), "200", "100"}));
  EXPECT_TRUE(qa98::test::eventually([&] {
    RgbImage shown;
    if (!session.screenshot(session.window(), shown)) return testing::AssertionFailure();
    if (shown.width >= 640 && shown.height >= 400) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "window is " << shown.width << "x" << shown.height;
  }));

  // F9 switches the sound off and on, and the title says so.
  const auto titleIs = [&session](const std::string& wanted) {
    return [&session, wanted] {
      const qa98::test::CommandResult name =
          qa98::test::runCommand({"xdotool", "getwindowname", session.window()}, session.display());
      if (name.output == wanted + "\n") return testing::AssertionSuccess();
      return testing::AssertionFailure() << "the title is " << name.output;
    };
  };
  ASSERT_TRUE(session.xdotool({"key", "F9"}));
  EXPECT_TRUE(qa98::test::eventually(titleIs("qa98 - sound off")));
  ASSERT_TRUE(session.xdotool({"key", "F9"}));
  EXPECT_TRUE(qa98::test::eventually(titleIs("qa98 - sound on")));

  ASSERT_TRUE(session.xdotool({"key", "Escape"}));
  const std::optional<int> status = session.reader().waitForExit(qa98::test::kWindowStepTimeout);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 1);
}

INSTANTIATE_TEST_SUITE_P(WindowHost, WindowFullscreen,
                         testing::Values(WindowManager::none, WindowManager::openbox),
                         [](const testing::TestParamInfo<WindowManager>& info) {
                           return info.param == WindowManager::none ? "WithoutWindowManager"
                                                                    : "WithOpenbox";
                         });

}  // namespace
