/*
 * Records what the program shows each time it waits for a key, then types the next scripted group.
 * screenRows turns the machine's text screen into UTF-8 rows through the snapshot text format.
 */
#include "support/scripted_host.h"

#include "content/line_table.h"
#include "machine/text_snapshot.h"
#include "support/headless_run.h"

namespace qa98::test {

std::vector<std::string> screenRows(const pc98::Machine& machine) {
  // A fixed cursor line completes the snapshot text; if parsing still fails, kScreenRows empty
  // rows are returned.
  std::optional<Snapshot> snapshot =
      parseSnapshot(pc98::textSnapshotRows(machine.textScreen()) + "cursor 1 1\n");
  return snapshot ? snapshot->rows : std::vector<std::string>(kScreenRows);
}

void ScriptedHost::waitForKey(pc98::Machine& machine) {
  // Taking the bells removes them from the machine, so bellsSoFar counts each bell once; cursorRow
  // is stored 1-based.
  machine.takeBells(bellsTaken_);
  bells += static_cast<int>(bellsTaken_.size());
  waits.push_back({screenRows(machine), gLineTable.questionCursor, gLineTable.answerCursor, bells,
                   machine.cursorRow() + 1});
  if (onWait) onWait(machine);
  // With no group left nothing is typed, so the program waits on an empty queue.
  if (nextGroup_ >= groups.size()) return;
  for (const Key& key : groups[nextGroup_]) machine.typeKey(key.code, key.scanCode);
  ++nextGroup_;
}

void ScriptedHost::onTimeAdvanced(pc98::Machine& machine) {
  ++timeAdvances;
  if (whileRunning) whileRunning(machine);
}

}  // namespace qa98::test
