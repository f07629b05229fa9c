// The real qa98 stopped from outside while the program waits at a slow pace: the signal ends
// the run at once, through the program's own screen restore, not when the wait is over.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/fixture_data.h"
#include "support/test_support.h"

namespace qa98::test {
namespace {

// At --speed=0.01 the walk's opening pause of 1.5 s lasts two and a half minutes.
TEST(Signals, SigtermInALongPacedWaitEndsTheRunAtOnce) {
  TemporaryDirectory directory;
  writeFixtureData(directory.path());
  ChildProcess qa98(
      {QA98_BINARY, "--host=headless", "--speed=0.01", "--keys=ret", "--trace=trace.txt"},
      directory.path(), {{}, {"DISPLAY", "WAYLAND_DISPLAY"}}, directory.path() / "out.txt",
      directory.path() / "err.txt");
  ASSERT_TRUE(qa98.started());
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(qa98.sendSignal(SIGTERM));
  const std::optional<int> status = qa98.waitForExit(std::chrono::seconds(1));
  ASSERT_TRUE(status.has_value()) << "still running a second after SIGTERM";
  EXPECT_EQ(*status, 1);
  const std::string trace = readWholeFile(directory.path() / "trace.txt");
  EXPECT_NE(trace.find("key ret"), std::string::npos) << "the wait had not begun";
  EXPECT_NE(trace.find("setVideoMode -1"), std::string::npos) << "the screen was not restored";
}

}  // namespace
}  // namespace qa98::test
