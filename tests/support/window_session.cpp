/*
 * Runs qa98 in a window on a virtual X display. The constructor writes fixture data, starts the
 * display, then optionally openbox, then the reader with its own snapshot directory, and polls
 * xdotool until the reader's window appears. Any failure is stored in problem_ and stops the
 * setup, so the other calls need problem() to be empty. Snapshots are polled as numbered files,
 * screenshots are taken with ImageMagick's import, and xdotool sends input after focusing the
 * window. The free functions compare a screenshot pixel by pixel with a scaled snapshot and retry
 * a check until a timeout.
 */
#include "support/window_session.h"

#include <cstdio>
#include <thread>

#include "support/fixture_data.h"

namespace qa98::test {

namespace {

// Zero-padded to four digits: 7 and "png" give "0007.png".
std::string snapshotName(int number, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "%04d.%s", number, extension);
  return name;
}

}  // namespace

WindowSession::WindowSession(const std::vector<std::string>& arguments, WindowManager manager) {
  const auto data = scratch_.path() / "data";
  snapshots_ = scratch_.path() / "snapshots";
  std::filesystem::create_directory(data);
  writeFixtureData(data);
  display_ = std::make_unique<VirtualDisplay>(scratch_.path());
  // An empty display name means the server did not start. Its error file goes into problem_, and
  // nothing more is started, so reader_ stays empty.
  if (display_->name().empty()) {
    problem_ = "no X server: " + readWholeFile(scratch_.path() / "xvfb.err");
    return;
  }
  if (manager == WindowManager::openbox && !startWindowManager()) return;
  std::vector<std::string> command = {QA98_BINARY, "--host=window",
                                      "--snapshot-dir=" + snapshots_.string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  // The reader gets the virtual display plus SDL software rendering and dummy audio; its output
  // and errors go to files in the scratch directory.
  reader_.emplace(command, data,
                  EnvironmentChanges{{{"DISPLAY", display_->name()},
                                      {"SDL_RENDER_DRIVER", "software"},
                                      {"SDL_AUDIODRIVER", "dummy"}},
                                     {"WAYLAND_DISPLAY"}},
                  scratch_.path() / "qa98.out", scratch_.path() / "qa98.err");
  // xdotool's search gives up when a window it looks at goes away meanwhile (a window
  // manager's frames come and go): it is asked again until the window is there.
  const auto deadline = std::chrono::steady_clock::now() + kWindowStepTimeout;
  // The loop stops once a window is found, the deadline passes or the reader exits. The anchored
  // pattern matches only a window named exactly qa98, and only the first id xdotool prints is
  // kept.
  while (window_.empty() && std::chrono::steady_clock::now() < deadline && reader_->isRunning()) {
    const CommandResult found =
        runCommand({"xdotool", "search", "--onlyvisible", "--name", "^qa98$"}, display_->name());
    if (found.exitStatus == 0) window_ = found.output.substr(0, found.output.find('\n'));
    if (window_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The reader's standard error goes into problem_ to explain the missing window.
  if (window_.empty()) problem_ = "no window: " + readerErrors();
}

bool WindowSession::startWindowManager() {
  // A window manager is there once it names its check window on the root window. Started
  // again if it ends before that (openbox now and then does, on a server just started).
  for (int attempt = 0; attempt < 3; ++attempt) {
    // The previous attempt's process object is dropped before a new one is placed. There are three
    // attempts, each with up to kWindowStepTimeout.
    manager_.reset();
    manager_.emplace(std::vector<std::string>{"openbox"}, scratch_.path(),
                     EnvironmentChanges{{{"DISPLAY", display_->name()}}, {}},
                     scratch_.path() / "wm.out", scratch_.path() / "wm.err");
    const auto deadline = std::chrono::steady_clock::now() + kWindowStepTimeout;
    // The loop ends early when openbox exits, which moves on to the next attempt. xprop's output
    // contains "window id" only once the property is set.
    while (manager_->isRunning() && std::chrono::steady_clock::now() < deadline) {
      if (runCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, display_->name())
              .output.find("window id") != std::string::npos) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // After three failed attempts, both of openbox's outputs are kept in problem_.
  problem_ = "openbox did not start: " + readWholeFile(scratch_.path() / "wm.out") +
             readWholeFile(scratch_.path() / "wm.err");
  return false;
}

std::string WindowSession::readerErrors() const {
  return readWholeFile(scratch_.path() / "qa98.err");
}

// Polls every 20 ms. A PNG that does not read yet is simply retried, and false comes back as soon
// as the reader exits, even before the deadline.
bool WindowSession::waitForSnapshot(int number, RgbImage& picture) {
  const auto deadline = std::chrono::steady_clock::now() + kWindowStepTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    // The .txt is written after the .png: once it is there, the picture is complete.
    if (std::filesystem::exists(snapshots_ / snapshotName(number, "txt")) &&
        readPng(snapshots_ / snapshotName(number, "png"), picture)) {
      return true;
    }
    // Dereferences reader_, which is set only when the constructor got past the display and window
    // manager.
    if (!reader_->isRunning()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool WindowSession::screenshot(const std::string& window, RgbImage& shown) {
  // Each call writes a new file (screen-1.png, screen-2.png, …), so earlier shots remain for
  // inspection. PNG24: asks for 24-bit RGB.
  const auto path = scratch_.path() / ("screen-" + std::to_string(++screenshots_) + ".png");
  const CommandResult shot =
      runCommand({"import", "-window", window, "PNG24:" + path.string()}, display_->name());
  return shot.exitStatus == 0 && readPng(path, shown);
}

bool WindowSession::xdotool(const std::vector<std::string>& arguments) {
  // The --sync option waits until the window has focus, so the keys go to the reader; if focusing
  // fails, nothing is sent.
  if (runCommand({"xdotool", "windowfocus", "--sync", window_}, display_->name()).exitStatus != 0) {
    return false;
  }
  std::vector<std::string> command = {"xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return runCommand(command, display_->name()).exitStatus == 0;
}

::testing::AssertionResult showsScaledAndCentred(const RgbImage& shown, const RgbImage& snapshot,
                                                 int scale) {
  // Example: shown 1600 × 1000 and snapshot 640 × 400 at scale 2 give left = (1600 − 1280) / 2 =
  // 160 and top = (1000 − 800) / 2 = 100. An odd leftover pixel ends up on the right or bottom.
  const int left = (shown.width - snapshot.width * scale) / 2;
  const int top = (shown.height - snapshot.height * scale) / 2;
  if (left < 0 || top < 0) {
    return ::testing::AssertionFailure() << "shown is " << shown.width << "x" << shown.height;
  }
  int mismatches = 0;
  std::string first;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const auto* pixel = &shown.pixels[(static_cast<std::size_t>(y) * shown.width + x) * 3];
      const int pictureX = x - left;
      const int pictureY = y - top;
      const bool inside = pictureX >= 0 && pictureY >= 0 && pictureX < snapshot.width * scale &&
                          pictureY < snapshot.height * scale;
      static constexpr std::uint8_t kBlack[3] = {0, 0, 0};
      // A pixel inside the picture must equal snapshot pixel (pictureX / scale, pictureY / scale);
      // every pixel outside must be black. All mismatches are counted, and only the first is
      // located.
      const std::uint8_t* wanted =
          inside ? &snapshot.pixels[(static_cast<std::size_t>(pictureY / scale) * snapshot.width +
                                     pictureX / scale) *
                                    3]
                 : kBlack;
      if (pixel[0] != wanted[0] || pixel[1] != wanted[1] || pixel[2] != wanted[2]) {
        if (mismatches++ == 0) first = std::to_string(x) + "," + std::to_string(y);
      }
    }
  }
  if (mismatches == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << mismatches << " pixels of " << shown.width << "x"
                                       << shown.height << " differ, the first at " << first;
}

::testing::AssertionResult eventually(const std::function<::testing::AssertionResult()>& check,
                                      std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    ::testing::AssertionResult result = check();
    // check always runs at least once, and the last result is returned as it is. Past the
    // deadline, one final check has run before giving up; the checks are 100 ms apart.
    if (result || std::chrono::steady_clock::now() > deadline) return result;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace qa98::test
