#pragma once
// The real qa98 in a real window under Xvfb, for the window tests: the X server, optionally a
// window manager, the reader itself with its snapshots, and what the screen shows.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/image_compare.h"
#include "support/test_support.h"

namespace qa98::test {

inline constexpr auto kWindowStepTimeout = std::chrono::seconds(60);

enum class WindowManager { none, openbox };

class WindowSession {
 public:
  // Xvfb at 1600 × 1000 (and the window manager), then qa98 with `arguments` in a directory
  // of fixture data, snapshots into a directory of their own. Check ready() first.
  WindowSession(const std::vector<std::string>& arguments,
                WindowManager manager = WindowManager::none);

  // Empty when all is running, else what went wrong.
  std::string problem() const { return problem_; }
  const std::string& display() const { return display_->name(); }
  const std::string& window() const { return window_; }
  ChildProcess& reader() { return *reader_; }
  std::string readerErrors() const;
  const std::filesystem::path& snapshots() const { return snapshots_; }

  // Snapshot `number`'s picture once the host has written it completely.
  bool waitForSnapshot(int number, RgbImage& picture);
  // The window (or "root", the whole screen) as the X server shows it now.
  bool screenshot(const std::string& window, RgbImage& shown);
  // Keys or mouse actions through xdotool (XTEST), after focusing the window.
  bool xdotool(const std::vector<std::string>& arguments);

 private:
  bool startWindowManager();

  TemporaryDirectory scratch_;
  std::filesystem::path snapshots_;
  std::unique_ptr<VirtualDisplay> display_;
  std::optional<ChildProcess> manager_;
  std::optional<ChildProcess> reader_;
  std::string window_;
  std::string problem_;
  int screenshots_ = 0;
};

// Every pixel of `shown` is the snapshot pixel it stands for at `scale`, the picture centred
// in `shown` with black around it.
::testing::AssertionResult showsScaledAndCentred(const RgbImage& shown, const RgbImage& snapshot,
                                                 int scale);

// Tries `check` until it holds or `timeout` passes: a window shows a change a moment after the
// event that made it.
::testing::AssertionResult eventually(const std::function<::testing::AssertionResult()>& check,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace qa98::test
