// The real qa98 on disks an attacker made: it never hangs on a file, and a signal from outside
// ends it at once, whatever it is reading.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/fixture_files.h"
#include "support/headless_run.h"

namespace qa98::test {
namespace {

using std::chrono::milliseconds;

TEST(HostileDisk, AFifoNamedQaimgDatGetsTheCannotOpenMessage) {
  TemporaryDirectory directory;
  writeSet(directory.path(), 1, {"\x82\x60", "q", "", "", "", "/", "a"});
  ASSERT_EQ(mkfifo((directory.path() / "qaimg.dat").c_str(), 0600), 0);
  const ProcessResult result =
      runQa98(directory.path(), {"--host=headless"}, std::chrono::seconds(30));
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitStatus, 1);
  // ファイルがオープンできません．(qaimg.dat)
  EXPECT_NE(result.standardError.find("\xe3\x82\xaa\xe3\x83\xbc\xe3\x83\x97\xe3\x83\xb3"),
            std::string::npos)
      << result.standardError;
  EXPECT_NE(result.standardError.find("(qaimg.dat)"), std::string::npos) << result.standardError;
}

// A 1 TiB sparse qatxt.1 without a line end: read byte by byte it would take hours. SIGTERM
// ends the run within a second, through the program's own end, the trace complete.
TEST(HostileDisk, AHugeSparseFileNeverHoldsTheRunAndSigtermEndsIt) {
  TemporaryDirectory directory;
  writeImages(directory.path());
  const std::filesystem::path huge = directory.path() / "qatxt.1";
  writeWholeFile(huge, encodeTextFile({"\x82\x60"}).substr(0, 2));
  ASSERT_EQ(truncate(huge.c_str(), off_t{1} << 40), 0);
  ChildProcess qa98({QA98_BINARY, "--host=headless", "--trace=trace.txt"}, directory.path(),
                    {{}, {"DISPLAY", "WAYLAND_DISPLAY"}}, directory.path() / "out.txt",
                    directory.path() / "err.txt");
  ASSERT_TRUE(qa98.started());
  // The signal is meant for the run, not for a process still starting (a loaded machine and the
  // sanitizers can take longer than a moment): the trace is made once the signals are held.
  const std::filesystem::path tracePath = directory.path() / "trace.txt";
  for (int wait = 0; wait < 200 && !std::filesystem::exists(tracePath); ++wait) {
    std::this_thread::sleep_for(milliseconds(50));
  }
  ASSERT_TRUE(std::filesystem::exists(tracePath)) << "the run did not begin within 10 s";
  std::this_thread::sleep_for(milliseconds(300));
  qa98.sendSignal(SIGTERM);
  const std::optional<int> status = qa98.waitForExit(milliseconds(1000));
  ASSERT_TRUE(status.has_value()) << "still running a second after SIGTERM";
  EXPECT_EQ(*status, 1);
  const std::string trace = readWholeFile(directory.path() / "trace.txt");
  EXPECT_NE(trace.find("setVideoMode -1"), std::string::npos) << "the screen was not restored";
}

}  // namespace
}  // namespace qa98::test
