/*
 * Tests the program's ways out: restoreScreen, fatalStop and onBreak, each checked through the
 * trace of machine calls and the screen state the fixture's machine is left in. fatalStop and
 * onBreak end by throwing ProgramExit, which the tests catch to read its code and message. Keys
 * are queued with useKeys before the call that waits for one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "hosts/automation/snapshot_writer.h"
#include "machine/text_snapshot.h"
#include "program_base/program_exit.h"
#include "support/machine_fixture.h"
#include "support/test_support.h"

namespace {

using qa98::test::appearInOrder;
using qa98::test::kRestoreSequence;

class ProgramExitTest : public qa98::test::MachineTest {};

TEST_F(ProgramExitTest, RestoreScreenRunsItsStepsInOrderAndNothingElse) {
  qa98::restoreScreen();
  // The trace must equal the restore sequence exactly, with no extra calls before, between or
  // after its steps.
  EXPECT_EQ(trace_.lines, kRestoreSequence);
}

TEST_F(ProgramExitTest, RestoreScreenLeavesTextModeWithClearedScreenAndCursor) {
  // Mode 85 and leftover text give restoreScreen something to undo. Afterwards all 25 text rows
  // are empty, the cursor is shown, graphics are off and the sampled pixel reads 0.
  qa98::setVideoMode(85);
  qa98::consoleWrite(qa98::ConsoleHandle::standardError, "\x1b[5;5Hleft over");
  qa98::restoreScreen();
  EXPECT_EQ(qa98::pc98::textSnapshotRows(machine_.textScreen()), std::string(25, '\n'));
  EXPECT_TRUE(machine_.isCursorVisible());
  EXPECT_FALSE(machine_.isGraphicsDisplayOn());
  EXPECT_EQ(machine_.pixel(0, 10, 10), 0);
}

TEST_F(ProgramExitTest, FatalStopShowsMessageUntilOneKeyThenRestoresAndEnds) {
  qa98::test::TemporaryDirectory directory;
  std::string error;
  const auto snapshots = qa98::host::SnapshotWriter::open(directory.path(), error);
  ASSERT_TRUE(snapshots) << error;
  qa98::setVideoMode(85);
  useKeys("x", snapshots.get());
  // "\n\aテキストデータが異常です．(%s)"
  const char* message =
      "\n\a\x83\x65\x83\x4c\x83\x58\x83\x67\x83\x66\x81\x5b\x83\x5e\x82\xaa\x88\xd9\x8f\xed\x82\xc5"
      "\x82\xb7\x81\x44(%s)";
  try {
    // The 28 bytes before "(%s)" are kept as they are and the argument fills the %s. The result is
    // the message the exception carries.
    qa98::fatalStop(message, "QATXT.7");
    FAIL() << "fatalStop returned";
  } catch (const qa98::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 1);
    EXPECT_EQ(exit.fatalMessage(), std::string(message, 28) + "(QATXT.7)");
  }
  // The message goes to stream 2 and key x is read as 120, and only after that does the restore
  // sequence run.
  std::vector<std::string> expected = {
      R"x(write 2 "\x0a\x07\x83e\x83L\x83X\x83g\x83f\x81[\x83^\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82\xb7\x81D(QATXT.7)")x",
      "key x", "waitKey -> 120"};
  expected.insert(expected.end(), kRestoreSequence.begin(), kRestoreSequence.end());
  EXPECT_TRUE(appearInOrder(trace_.lines, expected));
  // The snapshot taken while fatalStop waited for its key: the message in UTF-8 on row 2.
  EXPECT_EQ(qa98::test::readWholeFile(directory.path() / "0001.txt"),
            "\n"
            // テキストデータが異常です．
            "\xe3\x83\x86\xe3\x82\xad\xe3\x82\xb9\xe3\x83\x88\xe3\x83\x87\xe3\x83\xbc\xe3\x82\xbf"
            "\xe3\x81\x8c\xe7\x95\xb0\xe5\xb8\xb8\xe3\x81\xa7\xe3\x81\x99\xef\xbc\x8e"
            "(QATXT.7)\n" +
                std::string(23, '\n') + "cursor 2 36\n");
}

// The message a fatal stop ends the program with, or nothing when `action` ends it otherwise.
std::optional<std::string> fatalMessageOfExit(const std::function<void()>& action) {
  // Any other exception passes through. An exit with an empty message gives an empty string, not
  // nullopt, which is how onBreak is told apart from a normal return.
  try {
    action();
  } catch (const qa98::ProgramExit& exit) {
    return std::string(exit.fatalMessage());
  }
  return std::nullopt;
}

TEST_F(ProgramExitTest, FatalStopKeepsTheCallersHandleAndWaitsForExactlyOneKey) {
  useKeys("a+b");
  // With two keys queued, only the first is read (97), so "waitKey -> 98" never appears. The
  // message goes to the caller's standard output, stream 1.
  EXPECT_EQ(fatalMessageOfExit(
                [] { qa98::fatalStop("\n\aplain", nullptr, qa98::ConsoleHandle::standardOutput); }),
            "\n\aplain");
  EXPECT_TRUE(appearInOrder(trace_.lines, {R"(write 1 "\x0a\x07plain")", "waitKey -> 97"}));
  EXPECT_EQ(qa98::test::findLine(trace_.lines, "waitKey -> 98"), -1);
}

TEST_F(ProgramExitTest, AMessageTooLongForTheExitIsCutAndPercentSignsStandForThemselves) {
  useKeys("x");
  // A 300-byte argument overflows the exit's buffer, so the message is cut to one byte under
  // kMessageBytes. The "%%" prints as a single percent sign.
  const std::string longName(300, 'N');
  const std::optional<std::string> message =
      fatalMessageOfExit([&] { qa98::fatalStop("100%% (%s)", longName.c_str()); });
  ASSERT_TRUE(message);
  EXPECT_EQ(message->size(), qa98::ProgramExit::kMessageBytes - 1);
  EXPECT_TRUE(message->starts_with("100% (NNN"));
}

TEST_F(ProgramExitTest, OnBreakRestoresWithoutMessageOrKey) {
  // onBreak throws with an empty message and traces only the restore sequence.
  EXPECT_EQ(fatalMessageOfExit([] { qa98::onBreak(); }), "");
  EXPECT_EQ(trace_.lines, kRestoreSequence);
}

TEST_F(ProgramExitTest, BreakWhileFatalStopWaitsRestoresOnceAndEndsWithTheMessage) {
  useKeys("ctrl-c");
  // Ctrl-C arrives as the key fatalStop waits for and reaches the installed break handler. Even
  // so, setVideoMode -1 appears only once after the key, and the exit keeps the fatal message.
  qa98::installBreakHandler(qa98::onBreak);
  EXPECT_EQ(fatalMessageOfExit([] { qa98::fatalStop("\n\aoops", nullptr); }), "\n\aoops");
  std::vector<std::string> afterKey(
      trace_.lines.begin() + qa98::test::findLine(trace_.lines, "key ctrl-c"), trace_.lines.end());
  EXPECT_EQ(std::count(afterKey.begin(), afterKey.end(), "setVideoMode -1"), 1);
  EXPECT_TRUE(appearInOrder(afterKey, kRestoreSequence));
}

}  // namespace
