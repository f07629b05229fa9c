#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/fixture_data.h"
#include "support/image_compare.h"
#include "support/test_support.h"

namespace {

using qa98::test::ChildProcess;
using qa98::test::CommandResult;
using qa98::test::RgbImage;
using qa98::test::runCommand;

constexpr int kScale = 2;
constexpr auto kStepTimeout = std::chrono::seconds(60);

std::string snapshotName(int number, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "%04d.%s", number, extension);
  return name;
}

// The snapshot's picture once the host has written it completely.
bool waitForSnapshot(const std::filesystem::path& directory, int number, ChildProcess& reader,
                     RgbImage& picture) {
  const auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    // The .txt is written after the .png: once it is there, the picture is complete.
    if (std::filesystem::exists(directory / snapshotName(number, "txt")) &&
        qa98::test::readPng(directory / snapshotName(number, "png"), picture)) {
      return true;
    }
    if (!reader.isRunning()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Every window pixel is the snapshot pixel it stands for at the scale.
::testing::AssertionResult showsScaled(const RgbImage& window, const RgbImage& snapshot) {
  if (window.width != snapshot.width * kScale || window.height != snapshot.height * kScale) {
    return ::testing::AssertionFailure() << "window is " << window.width << "x" << window.height;
  }
  int mismatches = 0;
  std::string first;
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      const auto* shown = &window.pixels[(static_cast<std::size_t>(y) * window.width + x) * 3];
      const auto* wanted =
          &snapshot
               .pixels[(static_cast<std::size_t>(y / kScale) * snapshot.width + x / kScale) * 3];
      if (shown[0] != wanted[0] || shown[1] != wanted[1] || shown[2] != wanted[2]) {
        if (mismatches++ == 0) first = std::to_string(x) + "," + std::to_string(y);
      }
    }
  }
  if (mismatches == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << mismatches << " pixels differ, the first at " << first;
}

std::string findWindow(const std::string& display) {
  const CommandResult found = runCommand(
      {"xdotool", "search", "--sync", "--onlyvisible", "--name", "^qa98$"}, display, kStepTimeout);
  std::string id = found.output.substr(0, found.output.find('\n'));
  return found.exitStatus == 0 ? id : std::string();
}

// The real binary in a real window: at each wait for a key, what the window shows is the
// snapshot the host wrote, pixel for pixel at scale 2; the keys typed through the X server
// move the program from the title menu through a presentation and back to its end.
TEST(WindowHost, ShowsEveryKeyWaitPixelForPixelAndTakesKeysFromTheServer) {
  qa98::test::TemporaryDirectory scratch;
  const auto data = scratch.path() / "data";
  const auto snapshots = scratch.path() / "snapshots";
  std::filesystem::create_directory(data);
  qa98::test::writeFixtureData(data);

  qa98::test::VirtualDisplay display(scratch.path());
  ASSERT_FALSE(display.name().empty()) << qa98::test::readWholeFile(scratch.path() / "xvfb.err");

  ChildProcess reader({QA98_BINARY, "--host=window", "--scale=2", "--speed=20",
                       "--snapshot-dir=" + snapshots.string()},
                      data,
                      {{{"DISPLAY", display.name()},
                        {"SDL_RENDER_DRIVER", "software"},
                        {"SDL_AUDIODRIVER", "dummy"}},
                       {}},
                      scratch.path() / "qa98.out", scratch.path() / "qa98.err");
  ASSERT_TRUE(reader.started());
  const std::string window = findWindow(display.name());
  ASSERT_FALSE(window.empty()) << qa98::test::readWholeFile(scratch.path() / "qa98.err");

  // Menu; Return: the set is presented; Down: no further answer, the same screen; Escape: back
  // to the menu; Escape: the end.
  const std::vector<std::string> keys = {"Return", "Down", "Escape", "Escape"};
  for (std::size_t step = 0; step < keys.size(); ++step) {
    SCOPED_TRACE("snapshot " + std::to_string(step + 1));
    RgbImage snapshot;
    ASSERT_TRUE(waitForSnapshot(snapshots, static_cast<int>(step + 1), reader, snapshot))
        << qa98::test::readWholeFile(scratch.path() / "qa98.err");
    const auto shotPath = scratch.path() / ("window-" + std::to_string(step + 1) + ".png");
    const CommandResult shot =
        runCommand({"import", "-window", window, "PNG24:" + shotPath.string()}, display.name());
    ASSERT_EQ(shot.exitStatus, 0) << shot.output;
    RgbImage shown;
    ASSERT_TRUE(qa98::test::readPng(shotPath, shown));
    EXPECT_TRUE(showsScaled(shown, snapshot));

    ASSERT_EQ(runCommand({"xdotool", "windowfocus", "--sync", window}, display.name()).exitStatus,
              0);
    const CommandResult typed = runCommand({"xdotool", "key", keys[step]}, display.name());
    ASSERT_EQ(typed.exitStatus, 0) << typed.output;
  }

  const std::optional<int> status = reader.waitForExit(kStepTimeout);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 1);
  EXPECT_FALSE(std::filesystem::exists(snapshots / snapshotName(5, "txt")));
}

}  // namespace
