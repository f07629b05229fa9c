/*
 * Checks presentDocument, the walk through a document. It looks at the order of the walk's long
 * pauses and portrait swaps, where the line cursors end up, and what the text rows show at each
 * key wait. Before each test, WalkTest draws and shows the stage on page 1. A test then opens
 * lines from buildDocument, starts the trace and runs with one ESC, so the walk ends at its key
 * wait. walkSteps reduces the trace to pauses and portrait writes, and slotShows compares a slot's
 * 48 by 48 pixels with a synthetic pattern. The last test runs the whole program on a real
 * directory.
 */
#include <gtest/gtest.h>

#include <regex>

#include "content/line_table.h"
#include "flow/present_document.h"
#include "flow/program.h"
#include "formats/image_format.h"
#include "formats/text_format.h"
#include "machine/services.h"
#include "present/stage.h"
#include "support/document_builder.h"
#include "support/present_fixture.h"
#include "support/synthetic_portraits.h"
#include "support/test_support.h"
#include "volumes/directory_volume.h"

namespace qa98::test {
namespace {

class WalkTest : public PresentTest {
 protected:
  // The images must be loaded before the stage is drawn; the stage goes on page 1, which is also
  // the page slotShows reads.
  void SetUp() override {
    loadSyntheticImages();
    setDrawPage(1);
    drawStage();
    showStage();
  }

  // The walk's steps from the trace: the pauses of 30000 counts and more, and "blit 1" or
  // "blit 18" for the plane writes of a portrait swap. The clicks' short loops are left out.
  std::vector<std::string> walkSteps() const {
    // The start of the changed byte range tells which portrait was written: ranges starting at
    // 14081 or later are labelled "blit 18", earlier ones "blit 1".
    static const std::regex kSummary(R"(planes page 1: \d+ bytes changed in (\d+)\.\.(\d+))");
    std::vector<std::string> steps;
    for (const std::string& line : trace.lines) {
      std::smatch match;
      if (std::regex_match(line, match, kSummary)) {
        const int first = std::stoi(match[1]);
        steps.push_back(first >= 14081 ? "blit 18" : "blit 1");
      } else if (line.starts_with("wait ") && std::stoul(line.substr(5)) >= 30000) {
        steps.push_back(line);
      }
    }
    return steps;
  }

  bool slotShows(int slot, int pattern) const {
    // A slot's column and row count 8-pixel cells, so multiplying by 8 gives its pixel origin.
    const int left = gStageTable.slots[slot].column * 8;
    const int top = gStageTable.slots[slot].row * 8;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 48; ++x) {
        // The first pixel that differs from the pattern fails the slot.
        if (machine.pixel(1, left + x, top + y) != syntheticColour(pattern, x, y)) return false;
      }
    }
    return true;
  }
};

// Helpers for writing expected step lists as runs and joins of the same step.
std::vector<std::string> repeated(const std::string& step, int times) {
  return std::vector<std::string>(static_cast<std::size_t>(times), step);
}

std::vector<std::string> concatenated(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// One pause to start, four for the question rows, the answer start (swap to slot 18, long pause,
// back to slot 1), three for the answer lines, then a final portrait write.
TEST_F(WalkTest, OneQuestionAndAThreeLineAnswerPauseAndSwapInOrder) {
  openLines(buildDocument({3}).lines);
  startTrace();
  runWithKeys({{kEscape}}, [] { presentDocument(); });
  const auto answerStart = std::vector<std::string>{"blit 18", "wait 300000", "blit 1"};
  EXPECT_EQ(walkSteps(), concatenated({{"wait 300000"},
                                       repeated("wait 30000", 4),
                                       answerStart,
                                       repeated("wait 30000", 3),
                                       {"blit 1"}}));
  EXPECT_EQ(gLineTable.questionCursor, 5);
  EXPECT_EQ(host.waits.at(0).answerCursor, 8);
  // The pixels confirm what the trace suggests: slot 1 ends on pattern 1 and slot 18 on pattern
  // 20.
  EXPECT_TRUE(slotShows(1, 1));
  EXPECT_TRUE(slotShows(18, 20));
}

TEST_F(WalkTest, AQuestionChangeSwapsBothPortraitsClearsBothAreasAndTypesTheNextGroup) {
  openLines(buildDocument({1, 1, 2}).lines);
  // Written before startTrace, so it is not among the ";10H" writes counted below.
  consoleWrite(ConsoleHandle::standardError, "\x1b[13;10Hxx");
  startTrace();
  runWithKeys({{kEscape}}, [] { presentDocument(); });
  const auto question = repeated("wait 30000", 4);
  const auto answerStart = std::vector<std::string>{"blit 18", "wait 300000", "blit 1"};
  // Between groups both portraits are swapped around a 150000 pause before the next question is
  // typed.
  const auto questionChange = std::vector<std::string>{"blit 1", "wait 150000", "blit 18"};
  EXPECT_EQ(walkSteps(), concatenated({{"wait 300000"},
                                       question,
                                       answerStart,
                                       {"wait 30000"},
                                       questionChange,
                                       question,
                                       answerStart,
                                       {"wait 30000"},
                                       questionChange,
                                       question,
                                       answerStart,
                                       repeated("wait 30000", 2),
                                       {"blit 1"}}));
  // Each change clears rows 12..15 and 18..24 from column 10.
  std::vector<std::string> clears;
  for (const std::string& line : trace.lines) {
    if (line.find(";10H") != std::string::npos) clears.push_back(line);
  }
  // Two changes, each clearing 11 rows: four from 12 to 15 and seven from 18 to 24.
  ASSERT_EQ(clears.size(), 2u * 11u);
  EXPECT_EQ(clears[0], R"(write 2 "\x1b[12;10H\x1b[K")");
  // Index 10 is the last clear of the first change.
  EXPECT_EQ(clears[10], R"(write 2 "\x1b[24;10H\x1b[K")");
  const WaitRecord& wait = lastWait();
  EXPECT_EQ(wait.questionCursor, 13);
  // The rows start at column 10, so rowOf shows ten leading spaces; row 20 is empty because the
  // last group has only two answer lines and the change cleared earlier text.
  EXPECT_EQ(rowOf(wait, 12), "          Q3-1");
  EXPECT_EQ(rowOf(wait, 18), "          A3-01");
  EXPECT_EQ(rowOf(wait, 19), "          A3-02");
  EXPECT_EQ(rowOf(wait, 20), "");
}

TEST_F(WalkTest, ALongBlockScrollsAndItsLaterLinesGetNoPause) {
  // Ten answer lines, but the answer area has only the seven rows 18 to 24.
  openLines(buildDocument({10}).lines);
  startTrace();
  runWithKeys({{kEscape}}, [] { presentDocument(); });
  const auto steps = walkSteps();
  // Seven pauses for the lines that fill the area, none for lines 8 to 10.
  ASSERT_GE(steps.size(), 8u);
  // The first eight steps are the opening pause, four question pauses and the three answer-start
  // steps.
  const auto afterAnswerStart = std::vector<std::string>(steps.begin() + 8, steps.end());
  EXPECT_EQ(afterAnswerStart, concatenated({repeated("wait 30000", 7), {"blit 1"}}));
  const WaitRecord& wait = lastWait();
  for (int row = 18; row <= 24; ++row) {
    EXPECT_EQ(rowOf(wait, row), "          " + answerLine(1, row - 14));
  }
}

TEST_F(WalkTest, BlankQuestionRowsStayBlankAndStillPause) {
  BuiltDocument document = buildDocument({1});
  // Blanks the third and fourth question lines, which show on rows 14 and 15.
  document.lines[3] = "";
  document.lines[4] = "";
  openLines(document.lines);
  startTrace();
  runWithKeys({{kEscape}}, [] { presentDocument(); });
  const auto steps = walkSteps();
  ASSERT_GE(steps.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 5),
            concatenated({{"wait 300000"}, repeated("wait 30000", 4)}));
  EXPECT_EQ(rowOf(lastWait(), 13), "          Q1-2");
  EXPECT_EQ(rowOf(lastWait(), 14), "");
  EXPECT_EQ(rowOf(lastWait(), 15), "");
}

TEST_F(WalkTest, TwoGroupsEndOnTheSecondGroupAndTheTailOfItsTenLineBlock) {
  // The second argument to buildDocument is passed as shown; the size check guards the indexes
  // blanked just before it.
  BuiltDocument document = buildDocument({3, 10}, 2);
  document.lines[7] = "";
  document.lines[8] = "";
  ASSERT_EQ(document.lines.size(), 24u);
  openLines(document.lines);
  runWithKeys({{kEscape}}, [] { presentDocument(); });
  const WaitRecord& wait = lastWait();
  EXPECT_EQ(wait.questionCursor, 9);
  EXPECT_EQ(wait.answerCursor, 23);
  EXPECT_EQ(rowOf(wait, 12), "          Q2-1");
  EXPECT_EQ(rowOf(wait, 14), "");
  // Rows 18 to 24 hold the last seven of the ten-line block, from A2-04 to A2-10.
  EXPECT_EQ(rowOf(wait, 18), "          A2-04");
  EXPECT_EQ(rowOf(wait, 24), "          A2-10");
}

TEST_F(WalkTest, AnEmptyAnswerPartTypesNothingAndLeavesThePortraits) {
  // A title, four question lines and the separator, with nothing after it.
  openLines({"\x82\xa0", "Q1-1", "Q1-2", "Q1-3", "Q1-4", "/"});
  startTrace();
  runWithKeys({{kEscape}}, [] { presentDocument(); });
  EXPECT_TRUE(walkSteps().empty());
  // No long pause or portrait write appears, and at the first key wait the answer cursor sits on
  // index 5, the separator.
  EXPECT_EQ(host.waits.at(0).answerCursor, 5);
  EXPECT_EQ(rowOf(host.waits.at(0), 12), "");
  EXPECT_TRUE(slotShows(1, 1));
  // Slot 18 keeps pattern 19, whereas the answered document in the first test left it on pattern
  // 20.
  EXPECT_TRUE(slotShows(18, 19));
}

// The whole program in-process: the closing animation runs while keys are typed, and the
// menu that follows throws them away.
TEST(ProgramWithKeysDuringTheClosingAnimation, TheMenuThrowsThemAwayAndReturnOpensTheChoice) {
  TemporaryDirectory directory;
  for (int set = 1; set <= 2; ++set) {
    const std::string first = "S" + std::to_string(set) + "-question";
    writeWholeFile(
        directory.path() / ("qatxt." + std::to_string(set)),
        encodeTextFile({"\x82\xa0 set " + std::to_string(set), first, "", "", "", "/", "answer"}));
  }
  writeWholeFile(directory.path() / "qaimg.dat",
                 encodeImageFile({"QA TITLE", "QUESTION", "ANSWER"}, syntheticPortraits()));
  // The machine reads its disk from the temporary directory, so runProgram sees both sets and the
  // image file.
  pc98::Machine machine(std::make_unique<volumes::DirectoryVolume>(directory.path()));
  MachineBinding binding(machine);
  ScriptedHost host;
  machine.attachHost(&host);
  // Menu: down, Return (set 2); paging: ESC; menu again: Return; paging: ESC; menu: ESC.
  host.setScript({{kDown}, {kReturn}, {kEscape}, {kReturn}, {kEscape}, {kEscape}});
  int typedDuringAnimation = 0;
  host.whileRunning = [&](pc98::Machine& running) {
    // Three key waits done means the paging ESC has been taken; the shown page 1 marks the closing
    // animation before the menu returns.
    const bool animating = host.waits.size() == 3 && running.shownPage() == 1;
    // Capped at three so the typed keys stay within the animation.
    if (animating && typedDuringAnimation < 3) {
      running.typeKey(kDown.code, kDown.scanCode);
      ++typedDuringAnimation;
    }
  };
  const std::string arguments[] = {"qa98"};
  EXPECT_EQ(runProgram(arguments).exitCode, 1);
  // host was declared after machine and is destroyed first, so the pointer is cleared before then.
  machine.attachHost(nullptr);

  EXPECT_EQ(typedDuringAnimation, 3);
  ASSERT_EQ(host.waits.size(), 6u);
  // Row 4 is set 2's row, chosen by the first Down; the three Downs typed during the animation did
  // not move it.
  EXPECT_EQ(host.waits[3].cursorRow, 4) << "the menu opens on the previous choice";
  // The Return at this menu opened set 2 again, so its question is shown.
  EXPECT_EQ(rowOf(host.waits[4], 12), "          S2-question");
}

}  // namespace
}  // namespace qa98::test
