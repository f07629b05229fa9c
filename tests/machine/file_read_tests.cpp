// Raw file reads on the machine's disk: a file that is not an ordinary one is never opened in a
// way that can block, and a long read stops for a pending break without costing virtual time
// or changing the trace but by the break.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/host.h"
#include "machine/machine.h"
#include "support/test_support.h"
#include "volumes/directory_volume.h"

namespace {

using qa98::pc98::Machine;

class CollectingSink : public qa98::pc98::TraceSink {
 public:
  void traceLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// Answers the machine's question for a pending break: false `quietCalls` times, then true
// once. Counts frames and waits, which a read must never cause.
class BreakingHost : public qa98::pc98::Host {
 public:
  explicit BreakingHost(int quietCalls) : quietCalls_(quietCalls) {}
  void waitForKey(Machine&) override { ++waits; }
  void onTimeAdvanced(Machine&) override { ++frames; }
  bool takePendingBreak(Machine& machine) override {
    ++questions;
    if (questions <= quietCalls_) return false;
    machine.traceHostEvent("break");
    return true;
  }
  int questions = 0;
  int frames = 0;
  int waits = 0;

 private:
  int quietCalls_;
};

class FileReadTest : public testing::Test {
 protected:
  // A sparse file of `bytes` bytes, all zero.
  void makeSparseFile(const char* name, off_t bytes) {
    qa98::test::writeWholeFile(disk_.path() / name, "");
    ASSERT_EQ(truncate((disk_.path() / name).c_str(), bytes), 0);
  }

  // Reads until the end of the file or a break; the number of bytes read.
  std::uint64_t readUntilBreak(int handle, bool& broke) {
    std::uint64_t read = 0;
    broke = false;
    try {
      while (machine_.readByte(handle) >= 0) ++read;
    } catch (const qa98::pc98::ProgramTerminated&) {
      broke = true;
    }
    return read;
  }

  qa98::test::TemporaryDirectory disk_;
  Machine machine_{std::make_unique<qa98::volumes::DirectoryVolume>(disk_.path())};
};

TEST_F(FileReadTest, AFifoOrADirectoryIsRefusedWithoutBlocking) {
  ASSERT_EQ(mkfifo((disk_.path() / "qaimg.dat").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((disk_.path() / "qatxt.1").c_str(), 0700), 0);
  ASSERT_EQ(symlink("qaimg.dat", (disk_.path() / "qatxt.2").c_str()), 0);
  ASSERT_EQ(symlink("qatxt.3", (disk_.path() / "qatxt.3").c_str()), 0);  // a loop
  const auto start = std::chrono::steady_clock::now();
  for (const char* name : {"qaimg.dat", "qatxt.1", "qatxt.2", "qatxt.3", "/dev/zero"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(machine_.openFile(name), -1);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(FileReadTest, APendingBreakStopsALongReadWithin64KiB) {
  makeSparseFile("qatxt.1", 1 << 20);
  for (const int quiet : {0, 3}) {
    SCOPED_TRACE(quiet);
    BreakingHost host(quiet);
    machine_.attachHost(&host);
    const int handle = machine_.openFile("qatxt.1");
    ASSERT_GE(handle, 0);
    bool broke = false;
    const std::uint64_t read = readUntilBreak(handle, broke);
    EXPECT_TRUE(broke);
    // The host is asked at least every 64 KiB, and only so often.
    EXPECT_LE(read, (quiet + 1) * qa98::pc98::kBreakPollBytes);
    EXPECT_EQ(host.questions, quiet + 1);
    EXPECT_EQ(host.frames, 0);
    EXPECT_EQ(host.waits, 0);
    machine_.closeFile(handle);
    machine_.attachHost(nullptr);
  }
}

TEST_F(FileReadTest, ACtrlCAtTheHeadOfTheQueueStopsALongRead) {
  makeSparseFile("qatxt.1", 1 << 20);
  BreakingHost host(1 << 30);  // never has a break of its own
  machine_.attachHost(&host);
  machine_.typeBreak();
  const int handle = machine_.openFile("qatxt.1");
  bool broke = false;
  EXPECT_LE(readUntilBreak(handle, broke), qa98::pc98::kBreakPollBytes);
  EXPECT_TRUE(broke);
  machine_.attachHost(nullptr);
}

TEST_F(FileReadTest, ReadsCostNoTimeAndTheTraceChangesOnlyByTheBreak) {
  makeSparseFile("qatxt.1", 3 * qa98::pc98::kBreakPollBytes);
  const auto traceOfRead = [&](qa98::pc98::Host* host) {
    Machine machine(std::make_unique<qa98::volumes::DirectoryVolume>(disk_.path()));
    CollectingSink sink;
    machine.setTraceSink(&sink);
    machine.attachHost(host);
    const int handle = machine.openFile("qatxt.1");
    try {
      while (machine.readByte(handle) >= 0) {
      }
    } catch (const qa98::pc98::ProgramTerminated&) {
    }
    machine.closeFile(handle);
    EXPECT_EQ(machine.virtualNanoseconds(), 0u);
    machine.setTraceSink(nullptr);
    return sink.lines;
  };
  BreakingHost quiet(1 << 30);
  const std::vector<std::string> withoutBreak = traceOfRead(&quiet);
  EXPECT_EQ(traceOfRead(nullptr), withoutBreak);
  EXPECT_EQ(withoutBreak,
            (std::vector<std::string>{"0.000000 openFile \"qatxt.1\" -> 5",
                                      "0.000000 readByte 5: 196609 calls, end of file",
                                      "0.000000 closeFile 5"}));

  BreakingHost breaking(1);
  EXPECT_EQ(traceOfRead(&breaking),
            (std::vector<std::string>{"0.000000 openFile \"qatxt.1\" -> 5",
                                      "0.000000 readByte 5: 131071 calls", "0.000000 break",
                                      "0.000000 break taken", "0.000000 closeFile 5"}));
}

}  // namespace
