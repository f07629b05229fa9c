/*
 * Drives the presentation in-process for tests. The constructor attaches the scripted host and
 * resets the program's records. openLines and loadSyntheticImages then fill the globals the
 * presentation reads, and runWithKeys runs an action while the host types one key group at each
 * wait. Bells are taken both at each wait and once more after the action ends, so host.bells
 * counts every bell the machine reported. row reads the live screen, and lastWait the screen last
 * recorded at a wait.
 */
#include "support/present_fixture.h"

#include <cstdio>

#include "content/image_data.h"
#include "content/line_table.h"
#include "flow/document.h"
#include "flow/program_state.h"
#include "formats/image_format.h"
#include "machine/services.h"
#include "present/stage.h"
#include "support/synthetic_portraits.h"

namespace qa98::test {

PresentTest::PresentTest() {
  machine.attachHost(&host);
  resetProgramState();
  setVideoMode(85);
  initStageTable();
}

// Members are destroyed in reverse order, so trace and host die before machine; detaching both
// first leaves the machine holding no pointer to them.
PresentTest::~PresentTest() {
  machine.setTraceSink(nullptr);
  machine.attachHost(nullptr);
}

void PresentTest::openLines(const std::vector<std::string>& lines) {
  // The count is stored as int16_t, and snprintf cuts each line to kLineSlotBytes, always ending
  // it with a terminator.
  gLineTable.lineCount = static_cast<std::int16_t>(lines.size());
  for (std::size_t index = 0; index < lines.size(); ++index) {
    std::snprintf(gLineTable.lines[index], kLineSlotBytes, "%s", lines[index].c_str());
  }
  openDocument();
}

void PresentTest::loadSyntheticImages() {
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
  // Bells rung after the last wait were never taken by the host, so they are taken here and added
  // to its count.
  std::vector<qa98::pc98::BellEvent> bells;
  machine.takeBells(bells);
  host.bells += static_cast<int>(bells.size());
}

std::string PresentTest::row(int oneBasedRow) const {
  return screenRows(machine).at(static_cast<std::size_t>(oneBasedRow - 1));
}

const WaitRecord& PresentTest::lastWait() const {
  // kNone holds 25 empty rows, so rowOf on it gives an empty string for rows 1 to 25 instead of
  // throwing.
  static const WaitRecord kNone{std::vector<std::string>(25)};
  if (host.waits.empty()) {
    ADD_FAILURE() << "the program never waited for a key";
    return kNone;
  }
  return host.waits.back();
}

const std::string& rowOf(const WaitRecord& wait, int oneBasedRow) {
  return wait.rows.at(static_cast<std::size_t>(oneBasedRow - 1));
}

}  // namespace qa98::test
