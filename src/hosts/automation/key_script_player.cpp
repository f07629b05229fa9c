#include "hosts/automation/key_script_player.h"

#include "machine/machine.h"

namespace qa98::host {

void KeyScriptPlayer::typeNextGroup(pc98::Machine& machine) {
  if (nextGroup_ >= script_.groups.size()) {
    machine.traceHostEvent("break");
    machine.typeBreak();
    return;
  }
  for (const ScriptedKey& key : script_.groups[nextGroup_]) {
    machine.traceHostEvent("key " + key.token);
    if (key.kind == ScriptedKeyKind::consoleBreak) {
      machine.typeBreak();
    } else {
      machine.typeKey(key.code, key.scanCode);
    }
  }
  ++nextGroup_;
}

}  // namespace qa98::host
