/*
 * Tests HeadlessHost through the MachineTest fixture, where useKeys installs a key script and the
 * trace records what the machine did. Keys are typed one group at a time, only when the program
 * waits with an empty queue. The keyboard port at 0x41 holds the scan code of the last key typed.
 * When a snapshot writer is attached, each wait is preceded by a snapshot, and a used-up script
 * ends the run as a break. SIGTERM cuts short both a long file read and a paced sleep on a fake
 * clock. The last test checks which directories SnapshotWriter::open accepts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "content/line_table.h"
#include "content/text_file.h"
#include "formats/text_format.h"
#include "hosts/automation/snapshot_writer.h"
#include "program_base/program_exit.h"
#include "support/fake_clock.h"
#include "support/machine_fixture.h"
#include "support/test_support.h"

namespace {

using qa98::test::appearInOrder;

// Reading this port gives the scan code of the key typed last.
constexpr std::uint16_t kKeyboardPort = 0x41;

class HeadlessHostTest : public qa98::test::MachineTest {};

// SIGTERM (as SIGINT and SIGHUP) stops a read that gives the host no frame: the host answers
// the machine's question for a pending break within the next 64 KiB read.
TEST_F(HeadlessHostTest, AnInterruptSignalStopsALongReadWithinItsNext64KiB) {
  // A short first line is followed by 149 lines of 1000 bytes, about 150 KB. That is more than one
  // 64 KiB read.
  std::vector<std::string> lines{"\x82\x60"};
  while (lines.size() < 150) lines.push_back(std::string(1000, 'a'));
  qa98::test::writeWholeFile(disk_.path() / "qatxt.1", qa98::encodeTextFile(lines));
  useKeys("");
  // The signal is raised before the read starts. The trace shows 65535 readByte calls, then the
  // break taken, all within the first 64 KiB.
  std::raise(SIGTERM);
  EXPECT_THROW(qa98::readTextLines("qatxt.1", qa98::gLineTable), qa98::pc98::ProgramTerminated);
  EXPECT_TRUE(appearInOrder(trace_.lines, {"openFile \"qatxt.1\" -> 5", "readByte 5: 65535 calls",
                                           "break", "break taken"}));
}

// With --speed, SIGTERM in the middle of a long paced wait (--speed=0.01, /W9999) ends the
// sleep at once, and the program takes the break at its next console output.
TEST(HeadlessHostPacing, SigtermInTheMiddleOfALongPacedWaitEndsTheRunAtOnce) {
  using namespace std::chrono_literals;
  qa98::test::FakeClock clock;
  // Real-time pacing against a FakeClock, so sleeps advance the fake clock instead of the wall
  // clock.
  qa98::host::HeadlessHost host({}, qa98::host::Pacing::realTime, nullptr, nullptr, clock);
  qa98::pc98::Machine machine;
  machine.attachHost(&host);
  machine.advanceClock(1);
  const auto before = clock.now();
  // When the fake clock reaches 300 ms, SIGTERM is raised in the middle of the sleep.
  clock.arriveAfter(300ms, [] { std::raise(SIGTERM); });
  // By this comment, 2,000,000 counts is ten seconds, or 5000 ns per count.
  machine.advanceClock(2'000'000);  // ten seconds
  EXPECT_EQ(clock.now() - before, 300ms);
  // Once SIGTERM has arrived, further clock advances do not sleep at all.
  machine.advanceClock(2'000'000);  // not slept: the run is ending
  EXPECT_EQ(clock.now() - before, 300ms);
  // The pending stop surfaces as ProgramTerminated at the next console output.
  EXPECT_THROW(machine.consoleWriteBytes(qa98::ConsoleHandle::standardError, "x"),
               qa98::pc98::ProgramTerminated);
  machine.attachHost(nullptr);
}

TEST_F(HeadlessHostTest, TypesOneGroupPerWaitWithAnEmptyQueue) {
  // Three groups: ESC and down together, then ESC alone, then return.
  useKeys("esc+down,esc,ret");
  // keyWaiting never types a group. Only waitKey on an empty queue does.
  EXPECT_EQ(qa98::keyWaiting(), 0);  // nothing is typed before the program waits
  EXPECT_EQ(qa98::waitKey(), 0x1B);
  // Both keys of the group went in together: the port holds the later one's number, so the
  // ESC is not confirmed.
  EXPECT_EQ(qa98::readPort(kKeyboardPort), 0x3D);
  EXPECT_NE(qa98::keyWaiting(), 0);
  EXPECT_EQ(qa98::waitKey(), 0x0A);
  EXPECT_EQ(qa98::keyWaiting(), 0);  // keyWaiting never types the next group
  // Only the first group has been typed so far.
  EXPECT_EQ(host_->typedGroups(), 1u);
  EXPECT_EQ(qa98::waitKey(), 0x1B);
  // ESC typed alone leaves 0x00 on the port, which confirms it.
  EXPECT_EQ(qa98::readPort(kKeyboardPort), 0x00);  // the ESC key, alone: confirmed
  EXPECT_EQ(qa98::waitKey(), 0x0D);
  EXPECT_EQ(qa98::readPort(kKeyboardPort), 0x1C);
}

TEST_F(HeadlessHostTest, EscCodeIsNeverConfirmed) {
  // Both tokens give character 0x1B, but neither leaves 0 on the port.
  useKeys("esc-code,0x1b");
  EXPECT_EQ(qa98::waitKey(), 0x1B);
  EXPECT_NE(qa98::readPort(kKeyboardPort), 0);
  EXPECT_EQ(qa98::waitKey(), 0x1B);
  EXPECT_NE(qa98::readPort(kKeyboardPort), 0);
}

TEST_F(HeadlessHostTest, UsedUpScriptTakesASnapshotThenEndsAsABreak) {
  qa98::test::TemporaryDirectory directory;
  std::string error;
  const auto snapshots = qa98::host::SnapshotWriter::open(directory.path(), error);
  ASSERT_TRUE(snapshots) << error;
  useKeys("a,b", snapshots.get());
  qa98::installBreakHandler(qa98::onBreak);
  qa98::consoleWrite(qa98::ConsoleHandle::standardError, "first");
  EXPECT_EQ(qa98::waitKey(), 'a');
  qa98::consoleWrite(qa98::ConsoleHandle::standardError, " second");
  EXPECT_EQ(qa98::waitKey(), 'b');
  qa98::consoleWrite(qa98::ConsoleHandle::standardError, " last");
  // The script is used up, so this wait takes snapshot 0003 and then the break. onBreak ends the
  // program with ProgramExit.
  EXPECT_THROW(qa98::waitKey(), qa98::ProgramExit);

  EXPECT_TRUE(appearInOrder(trace_.lines,
                            {"snapshot 0001", "key a", "waitKey -> 97", "snapshot 0002", "key b",
                             "waitKey -> 98", "snapshot 0003", "break", "setVideoMode -1"}));
  EXPECT_EQ(snapshots->count(), 3);
  // The text snapshot holds the console text, 24 empty lines and then the cursor line.
  EXPECT_EQ(qa98::test::readWholeFile(directory.path() / "0003.txt"),
            "first second last\n" + std::string(24, '\n') + "cursor 1 18\n");
  EXPECT_TRUE(std::filesystem::exists(directory.path() / "0003.png"));
}

TEST_F(HeadlessHostTest, ASnapshotThatCannotBeWrittenIsReportedOnceAndTheRunGoesOn) {
  qa98::test::TemporaryDirectory scratch;
  std::string error;
  // open creates the directory, which is then removed so that every snapshot write fails.
  const auto snapshots = qa98::host::SnapshotWriter::open(scratch.path() / "gone", error);
  ASSERT_TRUE(snapshots) << error;
  std::filesystem::remove(scratch.path() / "gone");
  useKeys("a,b", snapshots.get());
  testing::internal::CaptureStderr();
  EXPECT_EQ(qa98::waitKey(), 'a');
  EXPECT_EQ(qa98::waitKey(), 'b');
  const std::string reported = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(reported.starts_with("qa98: ")) << reported;
  // Two snapshots failed, yet only one line reaches stderr.
  EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1) << reported;
  // Both attempts are still counted.
  EXPECT_EQ(snapshots->count(), 2);
}

TEST_F(HeadlessHostTest, ScriptedBreakTakesEffectWhenTheProgramReachesIt) {
  // The break sits between x and y in one group. All three keys go in at once, and the break acts
  // only at the next wait.
  useKeys("x+ctrl-c+y");
  qa98::installBreakHandler(qa98::onBreak);
  EXPECT_EQ(qa98::waitKey(), 'x');
  EXPECT_THROW(qa98::waitKey(), qa98::ProgramExit);
  EXPECT_TRUE(appearInOrder(trace_.lines, {"key x", "key ctrl-c", "key y", "waitKey -> 120"}));
}

TEST(SnapshotDirectory, MustHoldNoSnapshotsAndIsCreatedWhenMissing) {
  qa98::test::TemporaryDirectory scratch;
  std::string error;
  // Missing parent directories are created.
  EXPECT_TRUE(qa98::host::SnapshotWriter::open(scratch.path() / "new" / "deeper", error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(scratch.path() / "new" / "deeper"));

  qa98::test::writeWholeFile(scratch.path() / "notes.txt", "other files are fine");
  // A directory holding unrelated files is accepted.
  EXPECT_TRUE(qa98::host::SnapshotWriter::open(scratch.path(), error)) << error;

  // Any file already named like a snapshot makes open fail, and the error names it.
  for (const char* existing : {"0001.txt", "0042.png"}) {
    SCOPED_TRACE(existing);
    qa98::test::TemporaryDirectory directory;
    qa98::test::writeWholeFile(directory.path() / existing, "");
    error.clear();
    EXPECT_FALSE(qa98::host::SnapshotWriter::open(directory.path(), error));
    EXPECT_NE(error.find(existing), std::string::npos) << error;
  }

  qa98::test::writeWholeFile(scratch.path() / "plain", "");
  error.clear();
  // A path that is a regular file, not a directory, is refused.
  EXPECT_FALSE(qa98::host::SnapshotWriter::open(scratch.path() / "plain", error));
  EXPECT_NE(error, "");
}

}  // namespace
