/*
 * Backs the presentation tests. PresentTest resets the program's globals and attaches a
 * ScriptedHost, which keeps a WaitRecord each time the machine waits for a key and then types the
 * next scripted group. runWithKeys installs a script and runs an action. It treats
 * ProgramTerminated, raised once the groups run out, as the normal end. Bells are added up at
 * every wait and once more after the action, so bells rung after the last wait still count.
 * TraceRecorder keeps service-call lines without their time.
 */
#include "present/present_fixture.h"

#include <sstream>

#include "content/image_data.h"
#include "content/image_format.h"
#include "content/line_table.h"
#include "flow/document.h"
#include "flow/program.h"
#include "platform/pc98/text_snapshot.h"
#include "platform/services.h"
#include "present/stage.h"
#include "present/synthetic_portraits.h"
#include "present/title_menu.h"

namespace qa98::test {

namespace {

std::vector<std::string> splitRows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  // Pads or cuts to 25 rows, so row 25 can be read even when the snapshot ends early.
  rows.resize(25);
  return rows;
}

}  // namespace

void ScriptedHost::waitForKey(pc98::Machine& machine) {
  bells += static_cast<int>(machine.takeBells().size());
  // The screen is recorded before the next group is typed, so it shows what the program waited on;
  // cursorRow + 1 makes the machine's row 1-based.
  waits.push_back({splitRows(pc98::textSnapshotRows(machine.textScreen())),
                   gLineTable.questionCursor, gLineTable.answerCursor, bells,
                   machine.cursorRow() + 1});
  // With all groups typed, nothing more is queued.
  if (nextGroup_ >= groups.size()) return;
  for (const Key& key : groups[nextGroup_]) machine.typeKey(key.code, key.scanCode);
  ++nextGroup_;
}

void ScriptedHost::onTimeAdvanced(pc98::Machine& machine) {
  if (whileRunning) whileRunning(machine);
}

void TraceRecorder::traceLine(std::string_view line) {
  const auto space = line.find(' ');
  // A line without a space is kept whole.
  lines.emplace_back(space == std::string_view::npos ? line : line.substr(space + 1));
}

PresentTest::PresentTest() {
  machine.attachHost(&host);
  // The globals outlive each test, so they are reset before setVideoMode and initStageTable build
  // on them.
  gLineTable = LineTable{};
  gCaptions = Captions{};
  gPatternBank = PatternBank{};
  gStageTable = StageTable{};
  gMenu = MenuState{};
  gWaitFactor = 1;
  setVideoMode(85);
  initStageTable();
}

PresentTest::~PresentTest() {
  // The machine is declared first and so destroyed last; detaching keeps it from holding pointers
  // to host and trace after they are gone.
  machine.setTraceSink(nullptr);
  machine.attachHost(nullptr);
}

void PresentTest::openLines(const std::vector<std::string>& lines) {
  gLineTable.lineCount = static_cast<std::int16_t>(lines.size());
  for (std::size_t index = 0; index < lines.size(); ++index) {
    // snprintf cuts each line to kLineSlotBytes - 1 bytes and always terminates it.
    std::snprintf(gLineTable.lines[index], kLineSlotBytes, "%s", lines[index].c_str());
  }
  openDocument();
}

void PresentTest::loadSyntheticImages() {
  // Encodes the three captions and the portraits, then decodes them into the globals, so the tests
  // read them through the decoder.
  const std::string bytes =
      encodeImageFile({"QA TITLE", "QUESTION", "ANSWER"}, syntheticPortraits());
  ASSERT_TRUE(
      decodeImageFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                      gCaptions, gPatternBank));
}

void PresentTest::runWithKeys(std::vector<std::vector<Key>> groups,
                              const std::function<void()>& action) {
  host.setScript(std::move(groups));
  try {
    action();
  } catch (const pc98::ProgramTerminated&) {
    // The keys ran out while the program waited for one more.
  }
  // Picks up bells rung after the last recorded wait.
  host.bells += static_cast<int>(machine.takeBells().size());
}

std::string PresentTest::row(int oneBasedRow) const {
  return splitRows(pc98::textSnapshotRows(machine.textScreen()))[oneBasedRow - 1];
}

const WaitRecord& PresentTest::lastWait() const {
  // Twenty-five empty rows, so rowOf still answers "" after the failure is reported.
  static const WaitRecord kNone{std::vector<std::string>(25)};
  if (host.waits.empty()) {
    ADD_FAILURE() << "the program never waited for a key";
    return kNone;
  }
  return host.waits.back();
}

std::vector<std::string> PresentTest::traceLinesStartingWith(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& line : trace.lines) {
    if (line.starts_with(prefix)) found.push_back(line);
  }
  return found;
}

const std::string& rowOf(const WaitRecord& wait, int oneBasedRow) {
  // at() throws for a row outside 1 to 25.
  return wait.rows.at(static_cast<std::size_t>(oneBasedRow - 1));
}

}  // namespace qa98::test
