/*
 * Types the script's groups one per call through the key path; once they run out, each further
 * call types an outside break instead.
 */
#include "hosts/automation/key_script_player.h"

#include "hosts/key_path.h"

namespace qa98::host {

void KeyScriptPlayer::typeNextGroup(pc98::Machine& machine, KeyPath& keys) {
  if (!hasGroupsLeft()) {
    keys.typeBreak(machine, BreakCause::outside);
    return;
  }
  for (const ScriptedKey& key : script_.groups[nextGroup_]) {
    // A scripted ctrl-c is a break traced as a key, not as an outside break.
    if (key.kind == ScriptedKeyKind::consoleBreak) {
      keys.typeBreak(machine, BreakCause::key);
    } else {
      keys.typeNamed(machine, key.code, key.scanCode, key.token);
    }
  }
  ++nextGroup_;
}

}  // namespace qa98::host
