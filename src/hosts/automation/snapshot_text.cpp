/*
 * Builds the snapshot text from the text screen's rows plus a cursor line, turning the machine's
 * 0-based cursor row and column into 1-based numbers.
 */
#include "hosts/automation/snapshot_text.h"

#include "machine/machine.h"
#include "machine/text_snapshot.h"

namespace qa98::host {

std::string snapshotText(const pc98::Machine& machine) {
  std::string text = pc98::textSnapshotRows(machine.textScreen());
  text += "cursor " + std::to_string(machine.cursorRow() + 1) + " " +
          std::to_string(machine.cursorColumn() + 1) + "\n";
  return text;
}

}  // namespace qa98::host
