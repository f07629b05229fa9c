#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "hosts/window/window_factory.h"
#include "support/child_process.h"
#include "support/fixture_data.h"
#include "support/test_support.h"

namespace {

using qa98::test::ChildProcess;

TEST(WindowDisplay, OnlyDriversThatReachAScreenCount) {
  for (const char* visible : {"x11", "wayland", "kmsdrm"}) {
    EXPECT_TRUE(qa98::host::isVisibleVideoDriver(visible)) << visible;
  }
  for (const char* invisible : {"offscreen", "dummy", "evdev", ""}) {
    EXPECT_FALSE(qa98::host::isVisibleVideoDriver(invisible)) << invisible;
  }
}

struct ReaderRun {
  int status = -1;
  std::string error;
};

// qa98 with a DISPLAY that nothing answers (a stale forwarding), stdin from /dev/null.
ReaderRun runWithUnreachableDisplay(const std::filesystem::path& directory,
                                    const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {QA98_BINARY};
  command.insert(command.end(), arguments.begin(), arguments.end());
  ReaderRun run;
  {
    ChildProcess reader(command, directory, {{{"DISPLAY", ":999"}}, {"WAYLAND_DISPLAY"}},
                        directory / "out", directory / "err");
    if (const std::optional<int> status = reader.waitForExit(std::chrono::seconds(60))) {
      run.status = *status;
    }
  }
  run.error = qa98::test::readWholeFile(directory / "err");
  return run;
}

// SDL falls back on its "offscreen" driver where the display cannot be reached: qa98 would run
// for ever with nothing on screen. Asked for a window, it says so and stops; left to choose, it
// says so and moves on.
TEST(WindowDisplay, AnUnreachableDisplayIsRefusedOrPassedOverWithOneLine) {
  qa98::test::TemporaryDirectory scratch;
  qa98::test::writeFixtureData(scratch.path());

  const ReaderRun asked =
      runWithUnreachableDisplay(scratch.path(), {"--host=window", "--keys=ret"});
  EXPECT_EQ(asked.status, 2);
  EXPECT_TRUE(asked.error.starts_with("qa98: --host=window: no display")) << asked.error;
  EXPECT_EQ(std::count(asked.error.begin(), asked.error.end(), '\n'), 1) << asked.error;

  const ReaderRun chosen = runWithUnreachableDisplay(scratch.path(), {"--keys=ret,esc,esc"});
  EXPECT_EQ(chosen.status, 1);  // the program ran, headless, and ended with ESC
  EXPECT_TRUE(chosen.error.starts_with("qa98: no display")) << chosen.error;
  EXPECT_TRUE(chosen.error.ends_with("; running headless\n")) << chosen.error;
  EXPECT_EQ(std::count(chosen.error.begin(), chosen.error.end(), '\n'), 1) << chosen.error;
}

}  // namespace
