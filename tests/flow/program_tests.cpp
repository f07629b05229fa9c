/*
 * Runs the whole program in-process through runProgram on the fixture's machine and checks its
 * trace of machine calls, its exit code and its fatal message. writeDataFiles puts one small text
 * set and an image file in the fixture's directory. run puts the program name in front of the
 * arguments and keeps the outcome for later checks. Keys must be queued with useKeys before run.
 * The tests cover missing data, the menu-to-presentation loop, a console break, and globals left
 * over from an earlier run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "content/catalogue.h"
#include "flow/program.h"
#include "formats/image_format.h"
#include "formats/text_format.h"
#include "program_base/menu_state.h"
#include "program_base/program_exit.h"
#include "program_base/wait_factor.h"
#include "support/machine_fixture.h"
#include "support/test_support.h"

namespace {

using qa98::test::appearInOrder;
using qa98::test::kRestoreSequence;

// A directory with one valid Q&A set and the image data file.
void writeDataFiles(const std::filesystem::path& directory) {
  // Title "あ", one question, the separator, one answer.
  const std::vector<std::string> lines = {"\x82\xa0 title", "question", "", "", "", "/", "answer"};
  // The name "qatxt.1" fits the "qatxt.*" search the program makes at start-up, as the first
  // test's trace shows.
  qa98::test::writeWholeFile(directory / "qatxt.1", qa98::encodeTextFile(lines));
  const qa98::CaptionTexts captions = {"Title", "Q", "A"};
  // Value-initialised, so every pixel of every portrait is zero; these tests only need the file to
  // load.
  qa98::PortraitSet portraits{};
  qa98::test::writeWholeFile(directory / "qaimg.dat", qa98::encodeImageFile(captions, portraits));
}

class ProgramTest : public qa98::test::MachineTest {
 protected:
  // Runs the program on the fixture's machine; its disk is the fixture's directory.
  int run(std::vector<std::string> arguments = {}) {
    // runProgram takes the first argument as the program name, so the switches a test passes must
    // come after it.
    arguments.insert(arguments.begin(), "QA.EXE");
    outcome_ = qa98::runProgram(arguments);
    return outcome_.exitCode;
  }

  // Kept so a test can read fatalMessage after run has returned.
  qa98::ProgramOutcome outcome_;
};

// With an empty directory the file search returns 18 in the trace, and the program waits for one
// key before it restores and exits with 1.
TEST_F(ProgramTest, StartsUpInOrderAndEndsThroughTheRestoreWhenDataIsMissing) {
  useKeys("ret");
  EXPECT_EQ(run(), 1);
  std::vector<std::string> expected = {"installBreakHandler", "setVideoMode 85", "showTextCursor 0",
                                       R"(findFirstFile "qatxt.*" 0 -> 18)", "key ret"};
  expected.insert(expected.end(), kRestoreSequence.begin(), kRestoreSequence.end());
  // appearInOrder lets other lines sit between the expected ones, so the checks below also pin the
  // very first and very last trace lines.
  EXPECT_TRUE(appearInOrder(trace_.lines, expected));
  EXPECT_EQ(trace_.lines.front(), "installBreakHandler");
  EXPECT_EQ(trace_.lines.back(), kRestoreSequence.back());
  // "\n\aテキストデータがありません．", the message of an empty directory.
  EXPECT_EQ(outcome_.fatalMessage,
            "\n\a\x83\x65\x83\x4c\x83\x58\x83\x67\x83\x66\x81\x5b\x83\x5e\x82\xaa\x82\xa0\x82\xe8"
            "\x82\xdc\x82\xb9\x82\xf1\x81\x44");
}

TEST_F(ProgramTest, MainLoopRunsMenuPresentationAndBackUntilEscInTheMenu) {
  writeDataFiles(disk_.path());
  // Choose the file, leave the paging keys with ESC, then ESC in the menu.
  useKeys("ret,esc,esc");
  EXPECT_EQ(run(), 1);
  EXPECT_TRUE(outcome_.fatalMessage.empty());
  // These three lines appear each time the menu is entered: once at start-up and again after the
  // presentation returns.
  const std::vector<std::string> loopStart = {"setDrawPage 0", "setShownPage 0", "clearScreen 0"};
  std::vector<std::string> expected = {"setVideoMode 85", "showTextCursor 0", "setDrawPage 1"};
  expected.insert(expected.end(), loopStart.begin(), loopStart.end());
  // waitKey returns 13 for Return and 27 for ESC.
  expected.insert(expected.end(), {"key ret", "waitKey -> 13"});
  expected.insert(expected.end(), {"key esc", "waitKey -> 27"});
  expected.insert(expected.end(), loopStart.begin(), loopStart.end());
  expected.insert(expected.end(), {"key esc", "waitKey -> 27"});
  expected.insert(expected.end(), kRestoreSequence.begin(), kRestoreSequence.end());
  EXPECT_TRUE(appearInOrder(trace_.lines, expected));
  EXPECT_EQ(trace_.lines.back(), kRestoreSequence.back());
}

TEST_F(ProgramTest, ConsoleBreakAnywhereRestoresOnceAndEndsWithOne) {
  writeDataFiles(disk_.path());
  useKeys("ctrl-c");
  EXPECT_EQ(run(), 1);
  // Counting the restore's "setVideoMode -1" line catches a break that would run the restore a
  // second time.
  EXPECT_EQ(std::count(trace_.lines.begin(), trace_.lines.end(), "setVideoMode -1"), 1);
  EXPECT_EQ(trace_.lines.back(), kRestoreSequence.back());
  EXPECT_TRUE(outcome_.fatalMessage.empty());
}

TEST_F(ProgramTest, EachRunStartsFromAFreshState) {
  // The first run finds no data, so "x" answers the missing-data prompt and "y" is left queued for
  // the second run.
  useKeys("x,y");
  EXPECT_EQ(run({"/W7"}), 1);
  EXPECT_EQ(qa98::gWaitFactor, 7);
  EXPECT_FALSE(outcome_.fatalMessage.empty());

  // Values no run would leave behind; if runProgram did not reset these globals, the checks below
  // would see 9 and 5.
  qa98::gMenu.menuRow = 9;
  qa98::gCatalogue.count = 5;
  writeDataFiles(disk_.path());
  EXPECT_EQ(run(), 1);  // the second group, "y", falls into the menu; then the break
  // Without a /W argument the factor is back to 1, and the catalogue counts the one text file
  // written above.
  EXPECT_EQ(qa98::gWaitFactor, 1);
  EXPECT_EQ(qa98::gCatalogue.count, 1);
  EXPECT_EQ(qa98::gMenu.menuRow, 3);
  EXPECT_TRUE(outcome_.fatalMessage.empty());
}

}  // namespace
